#pragma once
// RAW pictures: exactly 256 x 256 pixels of red, green, blue, bottom row first, no header.

#include <cstddef>
#include <cstdint>

#include "engine3d/CImageSource.h"
#include "engine3d/TextureImage.h"

constexpr uint16_t RAW_IMAGE_SIDE = 256;
constexpr uint8_t RAW_IMAGE_BITS = 24;
constexpr size_t RAW_IMAGE_BYTES = 0x30000;

// Copies the picture out of source (which must hold exactly RAW_IMAGE_BYTES) into *image.
int32_t eReadRAW(CImageSource* source, TEXTURE_IMAGE* image);
