#pragma once
// The input of the package targets: the first byte gives the length of a name (taken from the
// following bytes), the rest is the package.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct FUZZ_PACKAGE {
  std::string m_name;
  std::vector<uint8_t> m_package;
};

// Splits the input; false when it is too short for its name and one byte of package.
inline bool SplitFuzzPackage(const uint8_t* data, size_t size, FUZZ_PACKAGE* input) {
  constexpr size_t MAX_FUZZ_NAME = 15;
  if (size < 2) return false;
  const size_t nameLength = data[0] % (MAX_FUZZ_NAME + 1);
  if (size < 1 + nameLength + 1) return false;
  input->m_name.assign(reinterpret_cast<const char*>(data + 1), nameLength);
  input->m_package.assign(data + 1 + nameLength, data + size);
  return true;
}
