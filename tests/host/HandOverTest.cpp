// The hand-over file of the entry table: written with every digit, read back as digits only,
// and trusted only when it names the process's own table.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/EntryTable.h"
#include "host/HandOver.h"
#include "tests/support/NonRegularFiles.h"
#include "tests/support/TempDir.h"

namespace {

// Keeps whitespace and line ends, so a stray byte shows in a comparison; a file that cannot be
// opened reads as empty.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(HandOver, WritesEveryDigitZeroPaddedToEight) {
  TempDir dir;
  const std::string path = dir.File("reserved");
  struct Case {
    uintptr_t value;
    const char* text;
  };
  // Eight is a minimum width, not a cut: 1234 gains four zeros, while 123456789012 keeps its
  // twelve digits. The last case expects a 64-bit uintptr_t.
  const Case cases[] = {
      {0, "00000000"},
      {1234, "00001234"},
      {12345678, "12345678"},
      {123456789012, "123456789012"},
      {UINTPTR_MAX, "18446744073709551615"},
  };
  for (const Case& c : cases) {
    iphone_set_hack(path.c_str(), c.value);
    EXPECT_EQ(Read(path), c.text);
    EXPECT_EQ(iphone_get_hack(path.c_str()), c.value) << c.text;
  }
  // A file that cannot be written is left alone.
  iphone_set_hack(dir.File("missing/reserved").c_str(), 1);
  EXPECT_EQ(iphone_get_hack(dir.File("missing/reserved").c_str()), 0u);
}

// The address is its user's alone: the file, new or there before, is 0600 before a digit is in it.
TEST(HandOver, TheFileIsReadableByItsUserAlone) {
  TempDir dir;
  const std::string made = dir.File("reserved");
  const std::string older = dir.File("older");
  std::ofstream(older) << "00001234";
  ASSERT_EQ(chmod(older.c_str(), 0644), 0);
  const mode_t previousMask = umask(0);
  const bool written = eWriteHandOver(made.c_str(), 1) && eWriteHandOver(older.c_str(), 2);
  umask(previousMask);
  EXPECT_TRUE(written);
  for (const std::string& path : {made, older}) {
    EXPECT_EQ(static_cast<unsigned>(std::filesystem::status(path).permissions()), 0600u) << path;
  }
  EXPECT_EQ(Read(older), "00000002");
}

TEST(HandOver, ReadsDigitsOnlyOverTheWholeFile) {
  TempDir dir;
  const std::string path = dir.File("reserved");
  // Signs, spaces, a line end and a hex prefix are things the usual number parsers skip, accept or
  // stop at quietly. The last two overflow 64 bits: 18446744073709551616 is 2^64, which would wrap
  // to 0 and look refused, but the 21-digit number would wrap to a nonzero value and be noticed.
  const char* const refused[] = {
      "",          "12345678\n", " 12345678", "1234x678", "-1234567",
      "+1234567",  "0x1234567",  "12 34",     "18446744073709551616",
      "123456789012345678901",
  };
  for (const char* text : refused) {
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // it is read back.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    EXPECT_EQ(iphone_get_hack(path.c_str()), 0u) << "\"" << text << "\"";
  }
  EXPECT_EQ(iphone_get_hack(dir.File("none").c_str()), 0u);
}

TEST(HandOver, OnlyTheOwnTableIsUsed) {
  const uintptr_t own = reinterpret_cast<uintptr_t>(&HackTable);
  EXPECT_EQ(eHackTableOf(own), &HackTable);
  // Zero is what a failed read returns, so it must name no table; the neighbouring addresses show
  // that only an exact match counts.
  for (const uintptr_t other : {uintptr_t{0}, own + 1, own - 8, uintptr_t{12345678}}) {
    EXPECT_EQ(eHackTableOf(other), nullptr) << other;
  }
  TempDir dir;
  const std::string path = dir.File("reserved");
  iphone_set_hack(path.c_str(), own);
  EXPECT_EQ(eHackTableOf(iphone_get_hack(path.c_str())), &HackTable);
  // Its first eight digits alone name no table (addresses here have more).
  const std::string digits = Read(path);
  // With eight digits or fewer the cut would keep the whole address, which still names the table.
  if (digits.size() > 8) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << digits.substr(0, 8);
    EXPECT_EQ(eHackTableOf(iphone_get_hack(path.c_str())), nullptr);
  }
}

TEST(HandOver, AFileThatIsNoRegularFileIsLeftAlone) {
  ForEachNonRegularFile("reserved", [](const auto&, const TempDir&, const std::string& path) {
    iphone_set_hack(path.c_str(), reinterpret_cast<uintptr_t>(&HackTable));
    EXPECT_EQ(iphone_get_hack(path.c_str()), 0u);
    // Checked after the write, which must not have replaced the path with a regular file.
    EXPECT_TRUE(IsStillNonRegular(path));
    EXPECT_FALSE(eWriteHandOver(path.c_str(), 1));
  });
}

TEST(HandOver, TheWriteTellsWhetherTheFileWasWritten) {
  TempDir dir;
  const std::string path = dir.File("reserved");
  EXPECT_TRUE(eWriteHandOver(path.c_str(), 1234));
  EXPECT_EQ(Read(path), "00001234");
  EXPECT_FALSE(eWriteHandOver(dir.File("missing/reserved").c_str(), 1));
  // A disk that is full when the digits are flushed: files may not grow past 4 bytes.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // Only the soft limit drops; keeping the hard one lets the process raise it again afterwards.
  const rlimit small{4, saved.rlim_max};
  // Going past the limit raises SIGXFSZ, which ends the process by default; ignored, it lets the
  // write fail with an error instead.
  void (*const previous)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // Kept for later, so that the limit and the signal handler are restored before the expectation
  // may report a failure. The eight digits of 00001234 do not fit in 4 bytes.
  const bool written = eWriteHandOver(path.c_str(), 1234);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);
  EXPECT_FALSE(written);
}

}  // namespace
