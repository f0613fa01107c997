/*
 * Checks the size, path, text, memory and clock helpers, mostly from tables of inputs and expected
 * results. Helpers that edit text in place get a local array, and the result and the text left
 * behind are both compared. The clock test replaces the calendar for the whole process and must
 * put it back.
 */
#include "foundation/SystemHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "foundation/Clock.h"
#include "tests/support/CalendarCheck.h"

namespace {

std::string SizeText(uint64_t value, double unit) {
  char out[SIZE_OCTETS_LENGTH];
  GetSizeOctetsEx(&value, out, unit);
  return out;
}

TEST(SystemHelpers, SizeOctetsWithUnit1024) {
  // A value is divided only while it is above the unit, so 1024 stays in octets and 1025 becomes
  // 1.0 Ko. Below 100 one decimal is shown: 5000 / 1024 gives 4.9, but 150000 / 1024 gives 146.
  // Past 1024 To the plain octet count returns.
  const struct {
    uint64_t value;
    const char* text;
  } cases[] = {
      {0, "0.0 o"},
      {99, "99.0 o"},
      {100, "100 o"},
      {1023, "1023 o"},
      {1024, "1024 o"},
      {1025, "1.0 Ko"},
      {5000, "4.9 Ko"},
      {150000, "146 Ko"},
      {1048576, "1024 Ko"},
      {1048577, "1.0 Mo"},
      {0xFFFFFFFFull, "4.0 Go"},
      {1ull << 50, "1024 To"},
      {(1ull << 50) + (1ull << 40), "1126999418470400 o"},
      {std::numeric_limits<uint64_t>::max(), "18446744073709551615 o"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SizeText(c.value, 1024.0), c.text) << c.value;
    // GetSizeOctets takes 32 bits, so larger values would be cut by the cast.
    if (c.value <= 0xFFFFFFFFull) {
      char out[SIZE_OCTETS_LENGTH];
      GetSizeOctets(static_cast<uint32_t>(c.value), out, 1024.0);
      EXPECT_STREQ(out, c.text) << c.value;
    }
  }
}

TEST(SystemHelpers, SizeOctetsWithUnitAtOrBelowOneGivesOctets) {
  // Dividing by such units would not bring a value down, so the count is printed whole, and 0
  // gives "0 o" rather than "0.0 o".
  const double units[] = {1.0, 0.5, 0.0, -1024.0, std::nan("")};
  for (const double unit : units) {
    EXPECT_EQ(SizeText(5000, unit), "5000 o") << unit;
    EXPECT_EQ(SizeText(0, unit), "0 o") << unit;
  }
  // A unit barely above 1 stops dividing once past the last unit name.
  EXPECT_EQ(SizeText(std::numeric_limits<uint64_t>::max(), 1.0000000001),
            "18446744073709551615 o");
}

TEST(SystemHelpers, GetFileFromPath) {
  // A backslash takes precedence even when a slash comes later, so a\b/c gives b/c.
  const struct {
    const char* path;
    const char* file;
  } cases[] = {
      {"a\\b/c", "b/c"}, {"a/b/c", "c"}, {"name.png", "name.png"}, {"dir/", ""}, {"x\\y", "y"},
  };
  for (const auto& c : cases) {
    const char* const file = GetFileFromPath(c.path);
    EXPECT_STREQ(file, c.file) << c.path;
    EXPECT_EQ(file, c.path + strlen(c.path) - strlen(c.file)) << "points into the path";
  }
  EXPECT_EQ(GetFileFromPath(nullptr), nullptr);
}

TEST(SystemHelpers, RemoveLastFileSeparator) {
  const struct {
    const char* before;
    const char* after;
    // The length before the cut: "dir/" returns 4 although three characters remain. A lone
    // separator is kept.
    uint32_t length;
  } cases[] = {
      {"/", "/", 1}, {"\\", "\\", 1}, {"dir/", "dir", 4}, {"dir\\", "dir", 4},
      {"dir//", "dir/", 5}, {"dir", "dir", 3}, {"", "", 0},
  };
  for (const auto& c : cases) {
    char text[16];
    strcpy(text, c.before);
    EXPECT_EQ(RemoveLastFileSeparator(text), c.length) << c.before;
    EXPECT_STREQ(text, c.after) << c.before;
  }
}

TEST(SystemHelpers, RemoveLastCharCutsAtTheLastOccurrence) {
  char text[] = "models/table.3dx.bak";
  // The last dot is at index 16; the result points to where the text now ends.
  EXPECT_EQ(RemoveLastChar(text, '.'), text + 16);
  EXPECT_STREQ(text, "models/table.3dx");
  EXPECT_EQ(RemoveLastChar(text, 'z'), nullptr);
  EXPECT_STREQ(text, "models/table.3dx");
}

TEST(SystemHelpers, CaseConversionTouchesOnlyAsciiLetters) {
  // The characters @ [ ` { border the letter ranges in ASCII. The result 11 is the text's length,
  // not the number of letters changed.
  char lower[] = "Ab@[`{Zz-9\xC9";
  EXPECT_EQ(ConvertToLower(lower), 11u);
  EXPECT_STREQ(lower, "ab@[`{zz-9\xC9");
  char upper[] = "Ab@[`{Zz-9\xE9";
  EXPECT_EQ(ConvertToUpper(upper), 11u);
  EXPECT_STREQ(upper, "AB@[`{ZZ-9\xE9");
}

TEST(SystemHelpers, ZeroMemoryClearsExactlyTheBlock) {
  unsigned char bytes[8];
  memset(bytes, 0xAB, sizeof(bytes));
  ZeroMemory(bytes + 2, 4);
  // Two untouched bytes on either side reveal a clear that starts early or runs over.
  const unsigned char expected[8] = {0xAB, 0xAB, 0, 0, 0, 0, 0xAB, 0xAB};
  EXPECT_EQ(memcmp(bytes, expected, sizeof(bytes)), 0);
}

TEST(SystemHelpers, TimerCountReadsTheCalendarClock) {
  EXPECT_TRUE(TimerCountIsTheCalendarTime());
  eSetCalendar([] { return 12345u; });
  EXPECT_EQ(GetTimerCount(), 12345u);
  eSetCalendar(nullptr);
  EXPECT_TRUE(TimerCountIsTheCalendarTime());
}

}  // namespace
