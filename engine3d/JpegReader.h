#pragma once
// JPEG decoding with libjpeg through the engine's own data sources: grey pictures become
// 8 bits per pixel, colour pictures 24; CMYK pictures are refused.

#include <cstdint>
#include <cstdio>

#include "engine3d/TextureImage.h"

// Decodes the JPEG at file's current position, reading at most limit bytes, into *image with
// the picture's top row last. RESULT_FAILED, with nothing left allocated, on any libjpeg
// error or for an image larger than TEXTURE_MAX_SIDE. Warnings let decoding go on. libjpeg's
// messages become trace lines of traceFile ("# libjpeg error: ...", "# libjpeg warning: ...");
// without a trace file they are dropped.
int32_t eReadJPEGFromFile(FILE* file, uint32_t limit, const char* traceFile, TEXTURE_IMAGE* image);

// The same for the size bytes at data.
int32_t eReadJPEGFromMemory(const void* data, uint32_t size, const char* traceFile,
                            TEXTURE_IMAGE* image);
