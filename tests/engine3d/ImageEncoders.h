#pragma once
// Independent image encoders (libpng, libjpeg) and TGA and package byte builders.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/FileContents.h"

using Bytes = std::vector<uint8_t>;

// A PNG to encode; rows are given top row first, packed at the given bit depth (16-bit
// samples big-endian, as the format stores them).
struct PNG_FIXTURE {
  uint32_t m_width;
  uint32_t m_height;
  int m_colourType;
  int m_bitDepth;
  bool m_interlaced;
  Bytes m_rows;
  Bytes m_paletteRgb;  // red, green, blue per entry
  Bytes m_trnsAlpha;   // palette transparency
  int m_trnsGrey;      // grey transparency key, -1 for none
};
Bytes EncodePng(const PNG_FIXTURE& png);

// A baseline JPEG of components 1 (grey), 3 (RGB) or 4 (CMYK); pixels top row first.
Bytes EncodeJpeg(uint32_t width, uint32_t height, int components, const Bytes& pixels,
                 int quality);

// The 18-byte TGA header: type, size, depth and descriptor; the other fields zero.
Bytes TgaHeader(uint8_t type, uint16_t width, uint16_t height, uint8_t depth,
                uint8_t descriptor = 0);

struct PACK_ENTRY {
  std::string m_name;
  Bytes m_data;
};
// Package file bytes: {u32 size, u32 name length, name, data} per entry, little-endian.
Bytes PackageBytes(const std::vector<PACK_ENTRY>& entries);
// The bytes of one entry that announces claimedSize bytes of data, whatever data holds.
Bytes PackageEntryBytes(const std::string& name, uint32_t claimedSize, const Bytes& data);


Bytes Concat(const Bytes& a, const Bytes& b);
