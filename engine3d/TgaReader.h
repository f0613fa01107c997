#pragma once
// TGA decoding: uncompressed (type 2) and run-length encoded (type 10) true colour, 24 or 32
// bits, no image identifier, no colour map, origin zero. Rows are kept in stored order.

#include <cstdint>

#include "engine3d/CImageSource.h"
#include "engine3d/TextureImage.h"

// Decodes the image in source into *image (red, green, blue[, alpha]). RESULT_FAILED, with
// nothing allocated, for a refused header, an image larger than TEXTURE_MAX_SIDE, short data
// or a run-length packet that runs past the last pixel.
int32_t eReadTGA(CImageSource* source, TEXTURE_IMAGE* image);
