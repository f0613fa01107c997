/*
 * Gives the texture tests one call that sends the same image bytes through memory, a file or a
 * package, and a texture that copies what a reader hands over. A load ends in the recording
 * override, which stores the upload before it answers, so a refused upload is still counted.
 */
#include "tests/engine3d/TextureFixtures.h"

#include "foundation/ResPacker.h"

int32_t CRecordingTexture::MakeTextureFromRaw(uint16_t width, uint16_t height,
                                              uint8_t bitsPerPixel, const void* pixels,
                                              uint32_t flags, const char* name) {
  ++m_uploads;
  m_width = width;
  m_height = height;
  m_bits = bitsPerPixel;
  const uint8_t* const bytes = static_cast<const uint8_t*>(pixels);
  // Widening to size_t first keeps large products from overflowing int. One 24-bit pixel gives 1 *
  // 1 * 24 / 8 = 3 bytes.
  m_pixels.assign(bytes, bytes + static_cast<size_t>(width) * height * bitsPerPixel / 8);
  if (m_result < 0) return m_result;
  return C3DTexture::MakeTextureFromRaw(width, height, bitsPerPixel, pixels, flags, name);
}

std::string SourceName(const testing::TestParamInfo<Source>& info) {
  switch (info.param) {
    case Source::MEMORY: return "Memory";
    case Source::FILE: return "File";
    case Source::PACKAGE: return "Package";
  }
  return "Unknown";
}

void PrintTo(Source source, std::ostream* out) { *out << SourceName({source, 0}); }

int32_t LoadFromPackage(C3DTexture* texture, const std::string& path, const std::string& name) {
  _RES_PACKER packer = {};
  packer.m_pFile = fopen(path.c_str(), "rb");
  if (packer.m_pFile == nullptr) return RESULT_FAILED;
  int32_t result = eGetResPacker(name.c_str(), &packer);
  // The lookup fills packer for the entry, so it must succeed before the load. The handle stays
  // owned here and is closed on either result.
  if (result >= 0) result = texture->LoadTextureFromPacker(&packer, 0);
  fclose(packer.m_pFile);
  return result;
}

int32_t LoadFrom(C3DTexture* texture, Source source, const std::string& name, const Bytes& bytes,
                 const TempDir& dir) {
  switch (source) {
    case Source::MEMORY:
      return texture->MakeTextureFromAddress(bytes.data(), static_cast<uint32_t>(bytes.size()), 0,
                                             name.c_str());
    case Source::FILE: {
      const std::string path = dir.File(name);
      WriteFileBytes(path, bytes);
      return texture->LoadTextureFromFile(path.c_str(), 0);
    }
    case Source::PACKAGE: {
      const std::string path = dir.File("textures.pak");
      WriteFileBytes(path, PackageBytes({{name, bytes}, {"after.bin", Bytes(64, 0xA5)}}));
      return LoadFromPackage(texture, path, name);
    }
  }
  return RESULT_FAILED;
}
