// libFuzzer target: the TGA reader from memory and from a package entry.

#include <cstddef>
#include <cstdint>

#include "tests/fuzz/FuzzTexture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzImage(data, size, "fuzz.tga");
  return 0;
}
