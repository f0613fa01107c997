#pragma once
// PNG and JPEG encoding of pictures, and decoding for the contact sheet.

#include <cstdint>
#include <vector>

#include "tools/Image.h"

// 8-bit RGB or RGBA PNG (colour type 2 or 6) of image.
int32_t EncodePng(const IMAGE& image, std::vector<uint8_t>& out);

// Baseline 3-component JPEG of an RGB image, without chroma subsampling.
int32_t EncodeJpeg(const IMAGE& image, int32_t quality, std::vector<uint8_t>& out);

// A PNG (to RGBA) or a JPEG (to RGB), told apart by their signatures.
int32_t DecodeImage(const std::vector<uint8_t>& data, IMAGE& out);
