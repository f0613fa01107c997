#pragma once
// PNG decoding with libpng: palette, grey, transparency, 16-bit and packed pictures become
// 8 bits per channel (grey 8, grey and alpha 16, RGB 24, RGBA 32 bits per pixel).

#include <cstdint>

#include "engine3d/CImageSource.h"
#include "engine3d/TextureImage.h"

// Decodes the PNG in source into *image, the picture's top row last. RESULT_FAILED, with
// nothing left allocated, for a wrong signature, any libpng error (a corrupt stream, data
// ending early), or an image larger than TEXTURE_MAX_SIDE. Never reads past the source.
// libpng's errors and warnings become trace lines of traceFile ("# libpng error: ...",
// "# libpng warning: ..."); without a trace file they are dropped.
int32_t eReadPNG(CImageSource* source, const char* traceFile, TEXTURE_IMAGE* image);
