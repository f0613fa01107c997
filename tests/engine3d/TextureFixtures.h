#pragma once
// Independent image encoders (libpng, libjpeg), TGA and package byte builders, and a texture
// that records what its readers upload.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

#include <gtest/gtest.h>

#include "engine3d/C3DTexture.h"
#include "tests/support/TempDir.h"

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

void WriteBytes(const std::string& path, const Bytes& bytes);

Bytes Concat(const Bytes& a, const Bytes& b);

// Records every upload and answers with m_result.
class CRecordingTexture : public C3DTexture {
 public:
  int32_t MakeTextureFromRaw(uint16_t width, uint16_t height, uint8_t bitsPerPixel,
                             const void* pixels, uint32_t flags, const char* name) override;

  int32_t m_result = RESULT_OK;
  int m_uploads = 0;
  uint16_t m_width = 0;
  uint16_t m_height = 0;
  uint8_t m_bits = 0;
  Bytes m_pixels;
};

// Where a loader takes an image from.
enum class Source { kMemory, kFile, kPackage };

std::string SourceName(const testing::TestParamInfo<Source>& info);
void PrintTo(Source source, std::ostream* out);

// Loads bytes under name through source into texture. The package holds the image entry and
// another entry behind it; the file is written into dir under name.
int32_t LoadFrom(C3DTexture* texture, Source source, const std::string& name, const Bytes& bytes,
                 const TempDir& dir);

// Opens the package at path, finds name and loads it into texture.
int32_t LoadFromPackage(C3DTexture* texture, const std::string& path, const std::string& name);
