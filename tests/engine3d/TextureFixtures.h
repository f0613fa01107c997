#pragma once
// A texture that records what its readers upload, and loading through each kind of source.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "engine3d/C3DTexture.h"
#include "tests/engine3d/ImageEncoders.h"
#include "tests/support/TempDir.h"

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
enum class Source { MEMORY, FILE, PACKAGE };

std::string SourceName(const testing::TestParamInfo<Source>& info);
void PrintTo(Source source, std::ostream* out);

// Loads bytes under name through source into texture. The package holds the image entry and
// another entry behind it; the file is written into dir under name.
int32_t LoadFrom(C3DTexture* texture, Source source, const std::string& name, const Bytes& bytes,
                 const TempDir& dir);

// Opens the package at path, finds name and loads it into texture.
int32_t LoadFromPackage(C3DTexture* texture, const std::string& path, const std::string& name);
