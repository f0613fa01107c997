#include "host/HandOver.h"

#include <sys/stat.h>

#include <cinttypes>
#include <cstdio>

#include "foundation/Files.h"

namespace {

// Digits of the largest address, and one more to see a longer file.
constexpr size_t MAX_DIGITS = 20;

// The file holds a live address of the process: its user's alone.
constexpr mode_t FILE_MODE = 0600;

}  // namespace

void iphone_set_hack(const char* path, uintptr_t value) { (void)eWriteHandOver(path, value); }

bool eWriteHandOver(const char* path, uintptr_t value) {
  FILE* const file = FileOpenRegular(path, "w");
  if (!file) return false;
  // Private before any digit is in it, also when an older file was readable by others. A failed
  // flush leaves nothing for the close to fail on: each step is checked.
  const bool written = fchmod(fileno(file), FILE_MODE) == 0 &&
                       fprintf(file, "%08" PRIuPTR, value) >= 0 && fflush(file) == 0;
  return fclose(file) == 0 && written;
}

uintptr_t iphone_get_hack(const char* path) {
  FILE* const file = FileOpenRegular(path, "r");
  if (!file) return 0;
  char digits[MAX_DIGITS + 1];
  const size_t length = fread(digits, 1, sizeof(digits), file);
  fclose(file);
  if (length == 0 || length > MAX_DIGITS) return 0;
  uintptr_t value = 0;
  for (size_t i = 0; i < length; i++) {
    if (digits[i] < '0' || digits[i] > '9') return 0;
    const uintptr_t digit = static_cast<uintptr_t>(digits[i] - '0');
    if (value > (UINTPTR_MAX - digit) / 10) return 0;
    value = value * 10 + digit;
  }
  return value;
}
