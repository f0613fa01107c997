// libFuzzer target: the package lookup over a fuzzed package file. The first byte gives the
// length of the name looked up (taken from the following bytes), the rest is the package.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "foundation/ResPacker.h"
#include "tests/fuzz/FuzzPackage.h"

namespace {

// Looks name up and reads the entry as the game's readers do: no more than the file holds.
void LookUp(const char* name, _RES_PACKER* packer) {
  if (eGetResPacker(name, packer) < 0) return;
  if (strnlen(packer->m_szName, sizeof(packer->m_szName)) >= sizeof(packer->m_szName)) {
    __builtin_trap();
  }
  const uint32_t available = eResPackerAvailable(packer);
  if (available > packer->m_dwSize) __builtin_trap();
  RES_PACKER_DATA entry;
  if (eResPackerRead(packer, &entry) < 0) __builtin_trap();
  if (entry.m_dwSize != available || (available != 0) != (entry.m_pBytes != nullptr)) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FUZZ_PACKAGE input;
  if (!SplitFuzzPackage(data, size, &input)) return 0;
  _RES_PACKER packer = {};
  packer.m_pFile = fmemopen(input.m_package.data(), input.m_package.size(), "rb");
  if (packer.m_pFile == nullptr) return 0;
  LookUp(input.m_name.c_str(), &packer);
  LookUp("a.png", &packer);
  LookUp(input.m_name.c_str(), &packer);
  fclose(packer.m_pFile);
  return 0;
}
