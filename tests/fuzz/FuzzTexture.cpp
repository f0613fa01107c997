/*
 * Gives one input to the same texture twice, first straight from memory, then as an entry of a
 * package held in an in-memory file. CFuzzTexture overrides the step that takes raw pixels, so a
 * buffer that reaches it is read in full before the base class gets it.
 */
#include "tests/fuzz/FuzzTexture.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine3d/C3DTexture.h"
#include "foundation/ResPacker.h"

namespace {

// Reads every byte it is handed, so that a buffer smaller than its announced size is reported.
class CFuzzTexture : public C3DTexture {
 public:
  int32_t MakeTextureFromRaw(uint16_t width, uint16_t height, uint8_t bitsPerPixel,
                             const void* pixels, uint32_t flags, const char* name) override {
    // A depth of part bytes would round down in the division below and make the count too small.
    if (bitsPerPixel % 8 != 0 || bitsPerPixel == 0 || bitsPerPixel > 32) __builtin_trap();
    const uint8_t* const bytes = static_cast<const uint8_t*>(pixels);
    // The size_t cast comes first because two uint16_t operands multiply as int, which 65535 *
    // 65535 overflows.
    const size_t count = static_cast<size_t>(width) * height * (bitsPerPixel / 8);
    uint32_t sum = 0;
    for (size_t i = 0; i < count; ++i) sum += bytes[i];
    // Storing to a volatile keeps the compiler from dropping the reads above as unused.
    m_dwSum = sum;
    return C3DTexture::MakeTextureFromRaw(width, height, bitsPerPixel, pixels, flags, name);
  }

  volatile uint32_t m_dwSum = 0;
};

// Data size and name length come first, four bytes each, low byte first; the name follows without
// its NUL, then the data. Three bytes named a.tga start 03 00 00 00 05 00 00 00.
void AppendEntry(std::vector<uint8_t>* out, const char* name, const uint8_t* data, size_t size) {
  const size_t nameLength = strlen(name);
  for (uint32_t value : {static_cast<uint32_t>(size), static_cast<uint32_t>(nameLength)}) {
    for (int shift = 0; shift < 32; shift += 8) out->push_back(static_cast<uint8_t>(value >> shift));
  }
  out->insert(out->end(), name, name + nameLength);
  out->insert(out->end(), data, data + size);
}

}  // namespace

void FuzzImage(const uint8_t* data, size_t size, const char* name) {
  CFuzzTexture texture;
  texture.MakeTextureFromAddress(data, static_cast<uint32_t>(size), 0, name);

  // The entry behind looks like the tail of an image, to tempt a reader that reads on.
  static const uint8_t BEHIND[] = {0xFF, 0xD9, 0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42,
                                    0x60, 0x82, 0x80, 1,  2, 3};
  std::vector<uint8_t> package;
  AppendEntry(&package, name, data, size);
  AppendEntry(&package, "behind.bin", BEHIND, sizeof(BEHIND));
  _RES_PACKER packer = {};
  // The stream reads the vector's own memory, so package must stay unchanged until fclose.
  packer.m_pFile = fmemopen(package.data(), package.size(), "rb");
  if (packer.m_pFile == nullptr) return;
  if (eGetResPacker(name, &packer) >= 0) texture.LoadTextureFromPacker(&packer, 0);
  fclose(packer.m_pFile);
}
