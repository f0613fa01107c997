/*
 * Writes small package files byte by byte and checks how entries are looked up, measured and
 * walked. Each entry is a size, a name length, the name and then the data, with nothing between
 * entries. A successful lookup fills the record and leaves its file at the entry's data, so a
 * following read or eResPackerAvailable depends on that position. Damaged files and files without
 * an end must give a failure, not a wrong entry or an endless wait.
 */
#include "foundation/ResPacker.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "tests/support/NonRegularFiles.h"
#include "tests/support/TempDir.h"

namespace {

// Stores the value as four bytes, lowest first: 0x12345678 becomes 78 56 34 12.
std::string Field(uint32_t value) {
  std::string bytes;
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((value >> shift) & 0xFF);
  return bytes;
}

// One entry as the package stores it; data may be shorter than the announced size.
std::string Entry(const std::string& name, const std::string& data, uint32_t size) {
  // The name has no terminator in the file; its length field alone marks where the data begins.
  return Field(size) + Field(static_cast<uint32_t>(name.size())) + name + data;
}

std::string Entry(const std::string& name, const std::string& data) {
  return Entry(name, data, static_cast<uint32_t>(data.size()));
}

// A package file written byte by byte and opened for lookups.
class Package {
 public:
  explicit Package(const std::string& bytes) {
    const std::string path = m_dir.File("Brivanta.res.pak");
    // The temporary stream closes at the end of this statement, so all bytes are in the file
    // before fopen opens it.
    std::ofstream(path, std::ios::binary) << bytes;
    m_record.m_pFile = fopen(path.c_str(), "rb");
    // Recognisable values that ExpectUntouched looks for after a failed lookup.
    m_record.m_dwSize = 0xDEADBEEF;
    strcpy(m_record.m_szName, "previous");
  }
  ~Package() {
    if (m_record.m_pFile != nullptr) fclose(m_record.m_pFile);
  }
  _RES_PACKER* Record() { return &m_record; }
  int32_t Find(const char* name) { return eGetResPacker(name, &m_record); }
  // Reads on from wherever the file stands, normally the data of the entry just found. A short
  // read gives a shorter string, so missing bytes show up in the comparison.
  std::string ReadData(size_t count) {
    std::string data(count, '\0');
    data.resize(fread(&data[0], 1, count, m_record.m_pFile));
    return data;
  }

 private:
  TempDir m_dir;
  _RES_PACKER m_record{};
};

void ExpectUntouched(_RES_PACKER* record) {
  EXPECT_EQ(record->m_dwSize, 0xDEADBEEF);
  EXPECT_STREQ(record->m_szName, "previous");
}

// A query matches the start of a name, ignoring case, and the first match in file order wins: "a"
// gives a.png, while "a.png." is too long for it and reaches a.png.old. An empty query matches the
// first entry.
TEST(ResPacker, FindsTheFirstEntryStartingWithTheName) {
  Package package(Entry("b.png", "BBBB") + Entry("a.png", "aa") + Entry("a.png.old", "old"));
  const struct {
    const char* query;
    const char* name;
    const char* data;
  } found[] = {
      {"a.png", "a.png", "aa"}, {"A.PNG", "a.png", "aa"}, {"a", "a.png", "aa"},
      {"B", "b.png", "BBBB"},   {"a.png.", "a.png.old", "old"}, {"", "b.png", "BBBB"},
  };
  for (const auto& c : found) {
    // The queries jump backwards and forwards in the file, so each lookup has to start again from
    // the beginning.
    ASSERT_EQ(package.Find(c.query), RESULT_OK) << c.query;
    EXPECT_STREQ(package.Record()->m_szName, c.name);
    EXPECT_EQ(package.Record()->m_dwSize, strlen(c.data));
    EXPECT_EQ(package.ReadData(strlen(c.data)), c.data) << c.query;
  }
}

// A query longer than a name does not match it, even if the name is its beginning.
TEST(ResPacker, MissesKeepThePreviousEntry) {
  Package package(Entry("b.png", "BBBB") + Entry("a.png", "aa"));
  for (const char* query : {"a.png.old", "c.png", "b.pngx"}) {
    EXPECT_EQ(package.Find(query), RESULT_FAILED) << query;
    ExpectUntouched(package.Record());
  }
  EXPECT_EQ(package.Find(nullptr), RESULT_FAILED);
}

TEST(ResPacker, RepeatedLookupGivesTheSamePosition) {
  Package package(Entry("b.png", "BBBB") + Entry("a.png", "aa"));
  ASSERT_EQ(package.Find("a.png"), RESULT_OK);
  // The one-byte read after this moves the file, so the second lookup must not depend on where the
  // first one left it.
  const long first = ftell(package.Record()->m_pFile);
  package.ReadData(1);
  ASSERT_EQ(package.Find("a.png"), RESULT_OK);
  EXPECT_EQ(ftell(package.Record()->m_pFile), first);
  EXPECT_EQ(package.ReadData(2), "aa");
}

TEST(ResPacker, DamagedPackages) {
  const std::string good = Entry("good.png", "gg");
  const std::string longest(RES_PACKER_MAX_NAME, 'n');
  const std::string tooLong(RES_PACKER_MAX_NAME + 1, 'n');
  // Read as a signed 32-bit offset, this size would skip back over its own header and name
  // to the start of the file.
  const std::string big = Entry("big.bin", "xyz", 0xFFFFFFF1);
  // Damage matters only if the search reaches it: "GOOD" is found ahead of a broken entry, and
  // big.bin is found although its data runs past the end, but nothing behind it can be. As a
  // signed number its size is -15, exactly its 8 header bytes plus 7 name bytes, so a signed skip
  // would circle for ever.
  const struct {
    const char* what;
    std::string bytes;
    const char* query;
    int32_t result;
  } cases[] = {
      {"empty file", "", "good.png", RESULT_FAILED},
      {"header cut in the size", good + Field(2).substr(0, 3), "x", RESULT_FAILED},
      {"header cut in the name length", good + Field(2) + Field(5).substr(0, 2), "x",
       RESULT_FAILED},
      {"name cut", good + Field(2) + Field(10) + "abcd", "abcd", RESULT_FAILED},
      {"name of the longest length", Entry(longest, "d"), longest.c_str(), RESULT_OK},
      {"name one byte too long", Entry(tooLong, "d"), longest.c_str(), RESULT_FAILED},
      {"name length far too long", Field(1) + Field(0xFFFFFFFF) + "x", "x", RESULT_FAILED},
      {"entries before the damage", good + Field(2) + Field(10) + "ab", "GOOD", RESULT_OK},
      {"data past the end, later name", big + good, "good.png", RESULT_FAILED},
      {"data past the end, own name", big + good, "big.bin", RESULT_OK},
  };
  for (const auto& c : cases) {
    Package package(c.bytes);
    EXPECT_EQ(package.Find(c.query), c.result) << c.what;
    // The record changes only on success, even when the search broke off inside a header or name.
    if (c.result < 0) ExpectUntouched(package.Record());
  }
}

TEST(ResPacker, NoPackageOpen) {
  // A zeroed record has a null file pointer, which is how a package that is not open looks.
  _RES_PACKER closed{};
  EXPECT_EQ(eGetResPacker("a.png", &closed), RESULT_FAILED);
  EXPECT_EQ(eGetResPacker("a.png", nullptr), RESULT_FAILED);
  EXPECT_EQ(eResPackerAvailable(&closed), 0u);
  EXPECT_EQ(eResPackerAvailable(nullptr), 0u);
}

TEST(ResPacker, AFileWithoutAnEndHoldsNoEntry) {
  const Deadline deadline;
  TempDir dir;
  const std::string pipe = dir.File("pipe");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // Opened for reading and writing, the pipe opens at once and its reads wait for ever.
  for (const std::string& path : {std::string("/dev/zero"), pipe}) {
    _RES_PACKER record{};
    record.m_pFile = fopen(path.c_str(), "r+b");
    ASSERT_NE(record.m_pFile, nullptr) << path;
    // /dev/zero reads as an endless row of empty entries with empty names, and the pipe never
    // delivers a byte, so a search that simply read on would not return from either.
    EXPECT_EQ(eGetResPacker("a.png", &record), RESULT_FAILED) << path;
    fclose(record.m_pFile);
  }
}

TEST(ResPacker, AvailableNeverExceedsTheFile) {
  Package package(Entry("a.png", "aaaa") + Entry("cut.png", "xyz", 100));
  ASSERT_EQ(package.Find("a.png"), RESULT_OK);
  // Measuring must put the file back at the data, as the read after it confirms.
  EXPECT_EQ(eResPackerAvailable(package.Record()), 4u);
  EXPECT_EQ(package.ReadData(4), "aaaa") << "the position is kept";

  ASSERT_EQ(package.Find("cut.png"), RESULT_OK);
  EXPECT_EQ(package.Record()->m_dwSize, 100u);
  // The entry announces 100 bytes but the file ends after 3, so the smaller number counts.
  EXPECT_EQ(eResPackerAvailable(package.Record()), 3u);
  package.ReadData(3);
  // The count runs from the current position, so nothing is left once the 3 bytes are read.
  EXPECT_EQ(eResPackerAvailable(package.Record()), 0u);
}

}  // namespace

namespace {

// What a walk met: the entries' names and the first byte each visit read of its data.
struct WALK {
  std::string met;
  size_t stopAfter = 0;  // visits before the walk is stopped; 0: never
  size_t visits = 0;
};

bool Meet(const RES_PACKER_ENTRY& entry, FILE* file, void* context) {
  WALK& walk = *static_cast<WALK*>(context);
  // An empty entry has no byte of its own; reading here would return part of the next entry's
  // header, so a dash stands in.
  const int first = entry.m_dwSize > 0 ? fgetc(file) : '-';
  walk.met += std::string(entry.m_pszName) + ":" + static_cast<char>(first) + " ";
  // Returning false stops the walk. visits is at least 1 after the increment, so a stopAfter of 0
  // never matches, while 2 stops at the second visit.
  return ++walk.visits != walk.stopAfter;
}

TEST(ResPacker, AWalkMeetsTheEntriesInOrderWithTheFileAtTheirData) {
  const std::string entries = Entry("b.png", "BBBB") + Entry("a", "") + Entry("c.jpg", "CC");
  struct Case {
    std::string bytes;
    size_t stopAfter;
    int32_t result;
    std::string met;
  };
  // RESULT_OK means the callback stopped the walk; reaching the end or damage gives RESULT_FAILED,
  // even though entries were met.
  const Case cases[] = {
      {entries, 0, RESULT_FAILED, "b.png:B a:- c.jpg:C "},
      {entries, 2, RESULT_OK, "b.png:B a:- "},
      // Damaged after the first entry: a name longer than any, then a header cut short.
      {Entry("b.png", "BB") + Field(1) + Field(RES_PACKER_MAX_NAME + 1), 0, RESULT_FAILED,
       "b.png:B "},
      {Entry("b.png", "BB") + Field(1), 0, RESULT_FAILED, "b.png:B "},
  };
  for (const Case& c : cases) {
    Package package(c.bytes);
    WALK walk;
    walk.stopAfter = c.stopAfter;
    // Meet reads at most one byte of an entry, so the walk has to find the next header by itself,
    // not from where the callback left the file.
    EXPECT_EQ(eWalkResPacker(package.Record()->m_pFile, Meet, &walk), c.result) << c.met;
    EXPECT_EQ(walk.met, c.met);
  }
  WALK walk;
  // Without a file the walk fails before it calls Meet.
  EXPECT_EQ(eWalkResPacker(nullptr, Meet, &walk), RESULT_FAILED);
  EXPECT_TRUE(walk.met.empty());
}

}  // namespace
