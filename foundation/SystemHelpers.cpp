/*
 * Hold no data of their own; the string helpers edit the caller's buffer in place and allocate
 * nothing. The 32-bit size formatter widens its value and hands it to the 64-bit one, and both
 * case converters share ConvertLetters. Only the memory helpers and GetFileFromPath accept null.
 */
#include "foundation/SystemHelpers.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/Clock.h"

namespace {

const char* const SIZE_UNITS[] = {"o", "Ko", "Mo", "Go", "To"};
constexpr uint32_t SIZE_UNIT_COUNT = sizeof(SIZE_UNITS) / sizeof(SIZE_UNITS[0]);

// Moves the 26 ASCII letters starting at first to those starting at target; returns the length.
uint32_t ConvertLetters(char* s, char first, char target) {
  size_t i = 0;
  for (; s[i] != '\0'; ++i) {
    // Bytes outside the 26 letters stay as they are; 'C' - 'A' + 'a' gives 'c'.
    if (s[i] >= first && s[i] <= first + 25) s[i] = static_cast<char>(s[i] - first + target);
  }
  return static_cast<uint32_t>(i);
}

}  // namespace

extern "C" {

void ZeroMemory(void* p, size_t n) {
  if (p != nullptr && n > 0) memset(p, 0, n);
}

uint32_t SizeMemory(const void* p) { return p != nullptr ? 1 : 0; }

uint32_t GetTimerCount(void) { return eCalendarNow(); }

void GetSizeOctetsEx(const uint64_t* value, char* out, double unit) {
  const unsigned long long octets = *value;
  double d = static_cast<double>(octets);
  // Past the last unit the result is the full value, so the division stops there.
  uint32_t steps = SIZE_UNIT_COUNT;
  // A unit of 1 or less would never shrink d, so steps keeps its preset count and the full value
  // is printed.
  if (unit > 1.0) {
    steps = 0;
    while (d > unit && steps < SIZE_UNIT_COUNT) {
      d /= unit;
      ++steps;
    }
  }
  if (steps >= SIZE_UNIT_COUNT) {
    snprintf(out, SIZE_OCTETS_LENGTH, "%llu o", octets);
  } else if (d >= 100.0) {
    // Rounded down: 150000 with unit 1024 is 146.48 and prints "146 Ko", while 5000 prints "4.9
    // Ko".
    snprintf(out, SIZE_OCTETS_LENGTH, "%.0f %s", std::floor(d), SIZE_UNITS[steps]);
  } else {
    snprintf(out, SIZE_OCTETS_LENGTH, "%.1f %s", d, SIZE_UNITS[steps]);
  }
}

void GetSizeOctets(uint32_t value, char* out, double unit) {
  const uint64_t wide = value;
  GetSizeOctetsEx(&wide, out, unit);
}

char* RemoveLastChar(char* s, char c) {
  char* const last = strrchr(s, c);
  if (last != nullptr) *last = '\0';
  return last;
}

uint32_t RemoveLastFileSeparator(char* s) {
  const size_t length = strlen(s);
  // The length test keeps a lone "/", the root, intact.
  if (length > 1 && (s[length - 1] == '/' || s[length - 1] == '\\')) s[length - 1] = '\0';
  return static_cast<uint32_t>(length);
}

const char* GetFileFromPath(const char* path) {
  if (path == nullptr) return nullptr;
  // A backslash wins even when a "/" follows it: "a\b/c" gives "b/c".
  const char* separator = strrchr(path, '\\');
  if (separator == nullptr) separator = strrchr(path, '/');
  return separator != nullptr ? separator + 1 : path;
}

uint32_t ConvertToLower(char* s) { return ConvertLetters(s, 'A', 'a'); }

uint32_t ConvertToUpper(char* s) { return ConvertLetters(s, 'a', 'A'); }

}  // extern "C"
