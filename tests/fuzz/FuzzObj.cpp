// libFuzzer target: the OBJ reader from a file.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "tests/fuzz/FuzzModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // fmemopen takes a buffer that is not const, so the input is copied; the copy must outlive the
  // stream.
  std::vector<uint8_t> bytes(data, data + size);
  FILE* const file = fmemopen(bytes.data(), bytes.size(), "rb");
  if (!file) return 0;
  C3DObjectRaw raw(nullptr);
  if (raw.LoadFromOBJ(file) >= 0) CheckModel(raw);
  fclose(file);
  // Reached after a refused file too.
  raw.Unload();
  return 0;
}
