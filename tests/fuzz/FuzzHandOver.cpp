// libFuzzer target: the hand-over file "reserved" read back by iphone_get_hack. The input is the
// whole file; its number must be what the standard conversion reads from a file of nothing but
// 1 to 20 digits, and 0 for anything else. The first bytes also make a number written with
// iphone_set_hack and read back.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/HandOver.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {

constexpr size_t MAX_DIGITS = 20;

constexpr char TARGET[] = "hand-over";

uintptr_t Expected(const uint8_t* data, size_t size) {
  if (size == 0 || size > MAX_DIGITS) return 0;
  const char* const begin = reinterpret_cast<const char*>(data);
  const char* const end = begin + size;
  uintptr_t value = 0;
  const std::from_chars_result read = std::from_chars(begin, end, value);
  return read.ec == std::errc() && read.ptr == end ? value : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = FuzzFolder() + "/reserved";
  FILE* const file = fopen(path.c_str(), "wb");
  if (!file) return 0;
  const bool written = fwrite(data, 1, size, file) == size;
  fclose(file);
  if (!written) return 0;
  FuzzCheck(TARGET, iphone_get_hack(path.c_str()) == Expected(data, size), "another number read");

  uintptr_t value = 0;
  memcpy(&value, data, size < sizeof(value) ? size : sizeof(value));
  iphone_set_hack(path.c_str(), value);
  FuzzCheck(TARGET, iphone_get_hack(path.c_str()) == value,
            "a number written reads back otherwise");
  return 0;
}
