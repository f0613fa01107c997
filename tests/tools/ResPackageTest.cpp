/*
 * Pins down the package format byte by byte, the names that may be added, the refusal of damaged
 * files and the state of the disk after a write. An entry is a data length, a name length, the
 * name and the data, with nothing between entries. The helpers move raw bytes in binary mode, so
 * the expected files can be spelled out as string literals in a temporary directory.
 */
#include "tools/CResPackage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/TempDir.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are on file before the
  // next read.
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(ResPackage, WritesLittleEndianEntriesInOrderAndReadsThemBack) {
  TempDir dir;
  CResPackage package;
  ASSERT_EQ(package.Add("b.png", Bytes("BBBB")), 0);
  ASSERT_EQ(package.Add("a.jpg", std::vector<uint8_t>(300, 0x5A)), 0);
  ASSERT_EQ(package.Write(dir.File("p.pak")), 0);

  // Lengths are four bytes, lowest first: 300 is 0x12C, written 2C 01 00 00. The explicit count of
  // 8 is needed because the literals contain zero bytes, where a plain conversion would stop.
  const std::string expected = std::string("\x04\x00\x00\x00\x05\x00\x00\x00", 8) + "b.png" +
                               "BBBB" + std::string("\x2C\x01\x00\x00\x05\x00\x00\x00", 8) +
                               "a.jpg" + std::string(300, 0x5A);
  EXPECT_EQ(FileBytes(dir.File("p.pak")), expected);

  CResPackage read;
  ASSERT_EQ(read.Read(dir.File("p.pak")), 0);
  ASSERT_EQ(read.Entries().size(), 2u);
  EXPECT_EQ(read.Entries()[0].m_name, "b.png");
  EXPECT_EQ(read.Entries()[0].m_data, Bytes("BBBB"));
  EXPECT_EQ(read.Entries()[1].m_name, "a.jpg");
  EXPECT_EQ(read.Entries()[1].m_data, std::vector<uint8_t>(300, 0x5A));
}

// The game looks entries up by name prefix, case ignored: an entry that an earlier entry's
// name starts with could never be found.
TEST(ResPackage, RefusesNamesTheLookupCouldNotReach) {
  struct NAME_CASE {
    const char* m_pszEarlier;
    std::string m_name;
    bool m_bAccepted;
  };
  // Only the direction "earlier name starts with the new one" is refused: a.png.old may follow
  // a.png, but not the reverse. coeur_1.png may follow coeur_10.png because they part at the dot.
  // An empty name is a prefix of every name, and 259 characters is the longest accepted.
  const NAME_CASE cases[] = {
      {"coeur_10.png", "coeur_1.png", true},
      {"a.png", "a.png.old", true},
      {"Button_BetMax.png", "Button_Bet.png", true},
      {"a.png.old", "A.PNG", false},
      {"dlg_up_left.png", "dlg_up", false},
      {"blank.png", "BLANK.png", false},
      {"x.png", "", false},
      {"x.png", std::string(259, 'n'), true},
      {"x.png", std::string(260, 'n'), false},
  };
  for (const NAME_CASE& c : cases) {
    CResPackage package;
    ASSERT_EQ(package.Add(c.m_pszEarlier, Bytes("1")), 0);
    EXPECT_EQ(package.Add(c.m_name, Bytes("2")) == 0, c.m_bAccepted)
        << c.m_pszEarlier << " / " << c.m_name;
    // A refused name must leave the package as it was.
    EXPECT_EQ(package.Entries().size(), c.m_bAccepted ? 2u : 1u);
  }
}

TEST(ResPackage, ReadRefusesDamagedPackages) {
  TempDir dir;
  // This package has 13 bytes: 8 of header, 3 of name, 2 of data. The cuts below leave 12 and 10.
  // The last case declares 0x104, or 260, and supplies all those bytes, so it is not a truncation.
  const std::string good = std::string("\x02\x00\x00\x00\x03\x00\x00\x00", 8) + "a.b" + "xy";
  const std::string damaged[] = {
      good.substr(0, good.size() - 1),                                       // data cut short
      good.substr(0, 10),                                                    // name cut short
      good + std::string("\x01\x00\x00", 3),                                 // header cut short
      std::string("\x00\x00\x00\x00\x04\x01\x00\x00", 8) + std::string(260, 'n'),  // name too long
  };
  for (const std::string& bytes : damaged) {
    WriteBytes(dir.File("bad.pak"), bytes);
    CResPackage package;
    EXPECT_LT(package.Read(dir.File("bad.pak")), 0) << bytes.size();
  }
  CResPackage missing;
  EXPECT_LT(missing.Read(dir.File("none.pak")), 0);
}

TEST(ResPackage, FailedWriteLeavesNoFileBehind) {
  TempDir dir;
  CResPackage package;
  ASSERT_EQ(package.Add("a.png", Bytes("1")), 0);
  // The subdirectory was not created, so the write has nowhere to put its file.
  EXPECT_LT(package.Write(dir.File("missing/p.pak")), 0);
  EXPECT_FALSE(std::ifstream(dir.File("missing/p.pak.part")).good());

  // A write over an earlier package replaces it whole.
  WriteBytes(dir.File("p.pak"), std::string(1000, 'x'));
  ASSERT_EQ(package.Write(dir.File("p.pak")), 0);
  // One whole entry takes 14 bytes; a remainder of the 1000 old ones would show in the size.
  EXPECT_EQ(FileBytes(dir.File("p.pak")).size(), 8u + 5u + 1u);
  EXPECT_FALSE(std::ifstream(dir.File("p.pak.part")).good());
}

}  // namespace
