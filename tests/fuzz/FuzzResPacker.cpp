// libFuzzer target: the package lookup over a fuzzed package file. The first byte gives the
// length of the name looked up (taken from the following bytes), the rest is the package.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/ResPacker.h"
#include "game/PackageEntry.h"

namespace {

constexpr size_t MAX_FUZZ_NAME = 15;

// Looks name up and reads the entry as the game's readers do: no more than the file holds.
void LookUp(const char* name, _RES_PACKER* packer) {
  if (eGetResPacker(name, packer) < 0) return;
  if (strnlen(packer->m_szName, sizeof(packer->m_szName)) >= sizeof(packer->m_szName)) {
    __builtin_trap();
  }
  const uint32_t available = eResPackerAvailable(packer);
  if (available > packer->m_dwSize) __builtin_trap();
  PACKAGE_ENTRY entry;
  if (ReadPackageEntry(packer->m_pFile, packer->m_dwSize, &entry) < 0) __builtin_trap();
  if (entry.m_dwSize != available || (available != 0) != (entry.m_pBytes != nullptr)) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t nameLength = data[0] % (MAX_FUZZ_NAME + 1);
  if (size < 1 + nameLength + 1) return 0;
  const std::string name(reinterpret_cast<const char*>(data + 1), nameLength);
  std::vector<uint8_t> package(data + 1 + nameLength, data + size);

  _RES_PACKER packer = {};
  packer.m_pFile = fmemopen(package.data(), package.size(), "rb");
  if (packer.m_pFile == nullptr) return 0;
  LookUp(name.c_str(), &packer);
  LookUp("a.png", &packer);
  LookUp(name.c_str(), &packer);
  fclose(packer.m_pFile);
  return 0;
}
