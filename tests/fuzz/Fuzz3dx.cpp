// libFuzzer target: the 3DX reader from memory and from a file.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "tests/fuzz/FuzzModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The readers take a 32-bit size; a larger input would be cut by the casts below.
  if (size > UINT32_MAX) return 0;
  C3DObjectRaw raw(nullptr);
  if (raw.MakeFrom3DXFile(data, static_cast<uint32_t>(size)) >= 0) CheckModel(raw);
  // fmemopen takes a writable buffer, so it gets a copy.
  std::vector<uint8_t> bytes(data, data + size);
  FILE* const file = size > 0 ? fmemopen(bytes.data(), bytes.size(), "rb") : nullptr;
  if (file) {
    // The same object is loaded again without an Unload, so loading over an earlier result is
    // exercised too.
    if (raw.LoadFrom3DX(file, static_cast<uint32_t>(size)) >= 0) CheckModel(raw);
    fclose(file);
  }
  raw.Unload();
  return 0;
}
