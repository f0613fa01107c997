/*
 * Runs the settings reader over short in-memory texts and pins down the format it accepts. The
 * tests work at two levels: through the reader objects, which turn a section and key into a
 * string, number or bool or fall back on a default, and through the functions below them, which
 * split the text into lines, match a header or key and cut out the value. Expected results for odd
 * input, such as overlong lines, missing line ends and numbers out of range, count as part of the
 * format.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/CUtilsParameters.h"
#include "foundation/CUtilsParametersStatic.h"
#include "foundation/SettingsParser.h"
#include "foundation/Types.h"

namespace {

// Serves both as the default handed to ReadString and as the expected text of cases that find
// nothing, so no case can use it as a real value.
constexpr char MISSING[] = "<missing>";

// The value the reader gives for section/key of text, or MISSING.
std::string Lookup(const std::string& text, const char* section, const char* key) {
  CUtilsParametersStatic reader(text.data(), static_cast<uint32_t>(text.size()));
  char out[SETTINGS_VALUE_SIZE];
  // The result code decides, not the buffer, because ReadString copies the default into out when
  // it fails. An empty value that was found comes back as "" and stays distinct from MISSING.
  return reader.ReadString(section, key, MISSING, out, sizeof(out)) == RESULT_OK
             ? std::string(out)
             : std::string(MISSING);
}

struct LookupCase {
  const char* name;
  // A std::string with its own length, since one case has NUL bytes inside the text.
  std::string text;
  const char* section;
  const char* key;
  std::string expected;
};

// "LONG=" and filler up to byte 259 of the line, then "TAIL=7" and more filler: the tail
// starts where the line buffer ends.
std::string LongLine(size_t totalLength) {
  // totalLength must be at least 265, the 259 bytes in front plus the 6 of the tail. Below that
  // the last subtraction wraps around as size_t.
  std::string line = "LONG=";
  const std::string tail = "TAIL=7";
  // "LONG=" takes 5 bytes, so 254 fillers follow, and these are the value of LONG once the line is
  // cut to 259 bytes.
  line += std::string(259 - line.size(), 'x');
  line += tail;
  line += std::string(totalLength - line.size(), 'y');
  return line;
}

// Matching ignores blanks but not case. A header switches the key search on and no later header
// switches it off, which is why K under [B] is found for section A once [A] has gone by.
TEST(SettingsReaderTest, FindsValuesAsTheTextFormatDefines) {
  // 2 characters of key and sign plus 256 of value make 258. With the carriage return that is 259,
  // the most a line buffer keeps in front of its NUL, so nothing is cut.
  const std::string line258 = "K=" + std::string(256, 'v');
  // The bytes from 259 on are dropped up to the line end. "TAIL=7" begins exactly there, so it
  // would be found as a key if the rest were delivered as a line of its own.
  const std::string line300 = LongLine(300);
  // A value loses the blanks after its equals sign but keeps those at its end and a // comment. In
  // front of the equals sign, a semicolon or slash rules the line out. The NUL case states its
  // length, 10, because the literal would otherwise end at the first NUL.
  const std::vector<LookupCase> cases = {
      {"plain", "[A]\r\nK = v\r\n", "A", "K", "v"},
      {"first line is the header", "[A]\nK=1\n", "A", "K", "1"},
      {"LF line ends", "[A]\nX = 1\nK = 2\n", "A", "K", "2"},
      {"CR line ends", "[A]\rK = 3\r", "A", "K", "3"},
      {"NUL ends a line", std::string("[A]\0K = 4\0", 10), "A", "K", "4"},
      {"blanks and tabs before =", "[A]\r\nK \t \t= 5\r\n", "A", "K", "5"},
      {"tab after =", "[A]\r\nK =\t 6\r\n", "A", "K", "6"},
      {"blanks between key letters", "[A]\r\nK E Y = 7\r\n", "A", "KEY", "7"},
      {"trailing comment and blanks stay", "[A]\r\nK = 1 // c=2  \r\n", "A", "K", "1 // c=2  "},
      {"empty value is found", "[A]\r\nK =\r\n", "A", "K", ""},
      {"first duplicate wins", "[A]\r\nK = 1\r\nK = 2\r\n", "A", "K", "1"},
      {"key case matters", "[A]\r\nk = 1\r\n", "A", "K", MISSING},
      {"longer key in the text", "[A]\r\nKEY2 = 1\r\n", "A", "KEY", MISSING},
      {"shorter key in the text", "[A]\r\nKE = 1\r\nKEY = 2\r\n", "A", "KEY", "2"},
      {"semicolon comment line", "[A]\r\n;K = 1\r\n", "A", "K", MISSING},
      {"slash comment line", "[A]\r\n// K = 1\r\n", "A", "K", MISSING},
      {"semicolon before =", "[A]\r\nK ; = 1\r\n", "A", "K", MISSING},
      {"slash before =", "[A]\r\nK/ = 1\r\n", "A", "K", MISSING},
      {"line without =", "[A]\r\nK 1\r\n", "A", "K", MISSING},
      {"missing section", "[B]\r\nK = 1\r\n", "A", "K", MISSING},
      {"key before its header", "K = 1\r\n[A]\r\n", "A", "K", MISSING},
      {"section stays on for later sections", "[A]\r\nX = 0\r\n[B]\r\nK = 1\r\n", "A", "K",
       "1"},
      {"earlier section skipped", "[B]\r\nK = 1\r\n[A]\r\nK = 2\r\n", "A", "K", "2"},
      {"header with blanks and a comment", " [ F O G ]\t; note\r\nK = 1\r\n", "FOG", "K",
       "1"},
      {"header behind a semicolon", "; [FOG]\r\nK = 1\r\n", "FOG", "K", MISSING},
      {"header in lower case", "[fog]\r\nK = 1\r\n", "FOG", "K", MISSING},
      {"longer section name", "[FOGGY]\r\nK = 1\r\n", "FOG", "K", MISSING},
      {"header without ]", "[FOG\r\nK = 1\r\n", "FOG", "K", MISSING},
      {"last line without line end", "[A]\r\nK = 1", "A", "K", MISSING},
      {"258-character line is whole", "[A]\r\n" + line258 + "\r\n", "A", "K",
       std::string(256, 'v')},
      {"300-byte line keeps 259 bytes", "[A]\r\n" + line300 + "\r\nN = 1\r\n", "A", "LONG",
       std::string(254, 'x')},
      {"300-byte line tail is no line", "[A]\r\n" + line300 + "\r\n", "A", "TAIL", MISSING},
      {"line after a long line", "[A]\r\n" + line300 + "\nN = 1\r\n", "A", "N", "1"},
  };
  for (const LookupCase& c : cases) {
    EXPECT_EQ(Lookup(c.text, c.section, c.key), c.expected) << c.name;
  }
}

TEST(SettingsReaderTest, StopsAtTheGivenLength) {
  const std::string text = "[A]\r\nK = 1\r\nJ = 2\r\n";
  // Gives 12: 5 bytes for the header line and 7 for the K line. The J line still lies in memory
  // behind that point, so finding it would mean reading past the given length.
  const uint32_t withoutLastLine = static_cast<uint32_t>(text.find("J"));
  CUtilsParametersStatic reader(text.data(), withoutLastLine);
  EXPECT_EQ(reader.ReadLong("A", "K", 9), 1u);
  EXPECT_EQ(reader.ReadLong("A", "J", 9), 9u);
  CUtilsParametersStatic empty(text.data(), 0);
  EXPECT_EQ(empty.ReadLong("A", "K", 9), 9u);
}

// A number is read from the start of the value up to the first character that does not fit, so "12
// // 0=off" gives 12. A value with no leading number gives 0, not the default.
TEST(SettingsReaderTest, ConvertsTheLeadingNumber) {
  const std::string text =
      "[N]\r\n"
      "ONE = 1\r\nTWO = 2\r\nTRUE = true\r\nYES = yes\r\nBIG = 300\r\nWIDE = 70000\r\n"
      "MINUS = -1\r\nNOTE = 12 // 0=off\r\nHALF = 1.5 // x\r\nEMPTY =\r\n";
  CUtilsParametersStatic reader(text.data(), static_cast<uint32_t>(text.size()));

  EXPECT_TRUE(reader.ReadBool("N", "ONE", false));
  EXPECT_TRUE(reader.ReadBool("N", "TWO", false));
  // Words count as 0. The default is true here, so false can only come from the text.
  EXPECT_FALSE(reader.ReadBool("N", "TRUE", true));
  EXPECT_FALSE(reader.ReadBool("N", "YES", true));
  // Only the low 8 bits are kept: 300 - 256 = 44.
  EXPECT_EQ(reader.ReadByte("N", "BIG", 1), 44);
  // Only the low 16 bits are kept: 70000 - 65536 = 4464.
  EXPECT_EQ(reader.ReadShort("N", "WIDE", 1), 4464);
  EXPECT_EQ(reader.ReadLong("N", "MINUS", 1), 0xFFFFFFFFu);
  EXPECT_EQ(reader.ReadLong("N", "NOTE", 1), 12u);
  EXPECT_FLOAT_EQ(reader.ReadFloat("N", "HALF", 0.0f), 1.5f);
  EXPECT_DOUBLE_EQ(reader.ReadDouble("N", "HALF", 0.0), 1.5);

  // An empty value is found and reads as zero, not as the default.
  EXPECT_FALSE(reader.ReadBool("N", "EMPTY", true));
  EXPECT_EQ(reader.ReadByte("N", "EMPTY", 7), 0);
  EXPECT_EQ(reader.ReadShort("N", "EMPTY", 7), 0);
  EXPECT_EQ(reader.ReadLong("N", "EMPTY", 7), 0u);
  EXPECT_EQ(reader.ReadFloat("N", "EMPTY", 7.0f), 0.0f);
  EXPECT_EQ(reader.ReadDouble("N", "EMPTY", 7.0), 0.0);

  // A missing key reads as the default.
  EXPECT_TRUE(reader.ReadBool("N", "NONE", true));
  EXPECT_EQ(reader.ReadByte("N", "NONE", 7), 7);
  EXPECT_EQ(reader.ReadShort("N", "NONE", 7), 7);
  EXPECT_EQ(reader.ReadLong("N", "NONE", 0xFFFFFFFF), 0xFFFFFFFFu);
  EXPECT_EQ(reader.ReadFloat("N", "NONE", 7.5f), 7.5f);
  EXPECT_EQ(reader.ReadDouble("N", "NONE", 7.5), 7.5);
}

// The conversions are those of a 32-bit long: numbers beyond its range saturate before
// the low bits are kept, as they would on the system's 32-bit C library.
TEST(SettingsReaderTest, ConvertsOutOfRangeNumbersAsA32BitLong) {
  // WRAP is 2^32, whose low 32 bits are all zero. Saturating first gives 2147483647 and true,
  // while cutting a 64-bit number directly would give 0 and false.
  const std::string text =
      "[N]\r\nMAX = 2147483647\r\nOVER = 2147483648\r\nWRAP = 4294967296\r\n"
      "HUGE = 99999999999999999999\r\nLOW = -2147483649\r\nMINUS = -1\r\n";
  CUtilsParametersStatic reader(text.data(), static_cast<uint32_t>(text.size()));
  const struct {
    const char* key;
    uint32_t asLong;
    uint16_t asShort;
    uint8_t asByte;
    // Follows the whole saturated number, not its low bits: LOW becomes 0x80000000, so its short
    // and byte are 0 and yet the bool is true.
    bool asBool;
  } cases[] = {
      {"MAX", 0x7FFFFFFFu, 0xFFFF, 0xFF, true},
      {"OVER", 0x7FFFFFFFu, 0xFFFF, 0xFF, true},
      {"WRAP", 0x7FFFFFFFu, 0xFFFF, 0xFF, true},
      {"HUGE", 0x7FFFFFFFu, 0xFFFF, 0xFF, true},
      {"LOW", 0x80000000u, 0x0000, 0x00, true},
      {"MINUS", 0xFFFFFFFFu, 0xFFFF, 0xFF, true},
  };
  for (const auto& c : cases) {
    // The defaults, 1 and false, differ from the expected results, so a match must come from the
    // text.
    EXPECT_EQ(reader.ReadLong("N", c.key, 1), c.asLong) << c.key;
    EXPECT_EQ(reader.ReadShort("N", c.key, 1), c.asShort) << c.key;
    EXPECT_EQ(reader.ReadByte("N", c.key, 1), c.asByte) << c.key;
    EXPECT_EQ(reader.ReadBool("N", c.key, false), c.asBool) << c.key;
  }
}

TEST(SettingsReaderTest, ReadStringCopiesBoundedAndTerminated) {
  const std::string text = "[S]\r\nNAME = country.png\r\n";
  CUtilsParametersStatic reader(text.data(), static_cast<uint32_t>(text.size()));

  // Room for 7 characters and the NUL, so "country.png" is cut to "country".
  char out[8];
  // With no zero byte left in the buffer, the terminator has to come from the reader.
  std::memset(out, '#', sizeof(out));
  // Cutting the value is not a failure; the result only says whether the key was found.
  EXPECT_EQ(reader.ReadString("S", "NAME", "dflt", out, sizeof(out)), RESULT_OK);
  EXPECT_STREQ(out, "country");

  EXPECT_EQ(reader.ReadString("S", "NONE", "dflt", out, sizeof(out)), RESULT_FAILED);
  EXPECT_STREQ(out, "dflt");
  EXPECT_EQ(reader.ReadString("S", "NONE", "a long default", out, sizeof(out)), RESULT_FAILED);
  EXPECT_STREQ(out, "a long ");
  EXPECT_EQ(reader.ReadString("S", "NONE", nullptr, out, sizeof(out)), RESULT_FAILED);
  EXPECT_STREQ(out, "");

  // An output size of 0 writes nothing, found or not.
  std::memset(out, '#', sizeof(out));
  EXPECT_EQ(reader.ReadString("S", "NAME", "dflt", out, 0), RESULT_OK);
  EXPECT_EQ(reader.ReadString("S", "NONE", "dflt", out, 0), RESULT_FAILED);
  // Compared as 8 raw bytes, because a buffer full of # has no terminator.
  EXPECT_EQ(std::string(out, sizeof(out)), std::string(sizeof(out), '#'));
  EXPECT_EQ(reader.ReadString("S", "NAME", "dflt", nullptr, 0), RESULT_OK);
}

TEST(SettingsReaderTest, ReadStringExPutsThePrefixInFront) {
  const std::string text = "[S]\r\nNAME = card.png\r\n";
  CUtilsParametersStatic reader(text.data(), static_cast<uint32_t>(text.size()));
  char out[SETTINGS_VALUE_SIZE];

  EXPECT_EQ(reader.ReadStringEx("S", "NAME", "dflt", out, sizeof(out), "data/"), RESULT_OK);
  EXPECT_STREQ(out, "data/card.png");
  // The prefix goes in front of the default too, although the call reports failure.
  EXPECT_EQ(reader.ReadStringEx("S", "NONE", "dflt", out, sizeof(out), "data/"),
            RESULT_FAILED);
  EXPECT_STREQ(out, "data/dflt");
  EXPECT_EQ(reader.ReadStringEx("S", "NAME", "dflt", out, sizeof(out), nullptr), RESULT_OK);
  EXPECT_STREQ(out, "card.png");
  // 6 bytes hold the 5 characters of "data/" and the NUL. Nothing of the value fits, and the
  // result is still RESULT_OK.
  EXPECT_EQ(reader.ReadStringEx("S", "NAME", "dflt", out, 6, "data/"), RESULT_OK);
  EXPECT_STREQ(out, "data/");
}

// Every write is refused: by the base reader and by the reader over a text, which keeps
// reading what its text says.
TEST(SettingsReaderTest, WritesAreRefused) {
  const std::string text = "[S]\r\nV = 5\r\n";
  CUtilsParametersStatic fromText(text.data(), static_cast<uint32_t>(text.size()));
  CUtilsParameters base;
  // The cast gives both elements one type, which a loop over a braced list needs.
  for (CUtilsParameters* reader : {static_cast<CUtilsParameters*>(&fromText), &base}) {
    EXPECT_EQ(reader->WriteBool("S", "V", true), RESULT_FAILED);
    EXPECT_EQ(reader->WriteByte("S", "V", 1), RESULT_FAILED);
    EXPECT_EQ(reader->WriteShort("S", "V", 1), RESULT_FAILED);
    EXPECT_EQ(reader->WriteLong("S", "V", 1), RESULT_FAILED);
    EXPECT_EQ(reader->WriteFloat("S", "V", 1.0f), RESULT_FAILED);
    EXPECT_EQ(reader->WriteDouble("S", "V", 1.0), RESULT_FAILED);
    EXPECT_EQ(reader->WriteString("S", "V", "1"), RESULT_FAILED);
  }
  EXPECT_EQ(fromText.ReadLong("S", "V", 0), 5u);
}

// Unlike the reader over a text, the base reader does not copy the default into out, so a caller
// has to fill the buffer beforehand if it uses it after RESULT_FAILED.
TEST(SettingsReaderTest, BaseReaderGivesDefaultsAndLeavesOutAlone) {
  CUtilsParameters base;
  EXPECT_TRUE(base.ReadBool("S", "V", true));
  EXPECT_EQ(base.ReadByte("S", "V", 3), 3);
  EXPECT_EQ(base.ReadShort("S", "V", 4), 4);
  EXPECT_EQ(base.ReadLong("S", "V", 5), 5u);
  EXPECT_EQ(base.ReadFloat("S", "V", 6.5f), 6.5f);
  EXPECT_EQ(base.ReadDouble("S", "V", 7.5), 7.5);
  char out[4] = "abc";
  EXPECT_EQ(base.ReadString("S", "V", "x", out, sizeof(out)), RESULT_FAILED);
  EXPECT_EQ(base.ReadStringEx("S", "V", "x", out, sizeof(out), "p"), RESULT_FAILED);
  EXPECT_STREQ(out, "abc");
}

// The lines READ_BUFFER delivers from a text, terminators included.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  const char* cursor = text.data();
  char line[SETTINGS_LINE_SIZE];
  // READ_BUFFER moves the cursor on with each line, so the cursor has to start at the first byte
  // and live across the calls.
  while (READ_BUFFER(text.data(), static_cast<uint32_t>(text.size()), &cursor, line)) {
    // Copied as a C string, so a line that ended at a NUL appears without any terminator.
    lines.emplace_back(line);
  }
  // The end must be reached even when the last piece lacks a line end and was not delivered.
  EXPECT_EQ(cursor, text.data() + text.size());
  return lines;
}

TEST(SettingsParserTest, ReadBufferSplitsAtEveryLineEnd) {
  // CR and LF each end a line, so a CRLF pair yields the line itself and then a lone line feed.
  EXPECT_EQ(Lines("a\r\nb\nc\r"), (std::vector<std::string>{"a\r", "\n", "b\n", "c\r"}));
  EXPECT_EQ(Lines(std::string("a\0b\n", 4)), (std::vector<std::string>{std::string("a"), "b\n"}));
  EXPECT_EQ(Lines("a\nlast"), (std::vector<std::string>{"a\n"}));
  EXPECT_EQ(Lines(""), std::vector<std::string>{});

  const std::string longLine = std::string(400, 'z') + "\n";
  const std::vector<std::string> kept = Lines(longLine + "b\n");
  ASSERT_EQ(kept.size(), 2u);
  // The kept part has no line end, since the line feed was dropped with the excess.
  EXPECT_EQ(kept[0], std::string(SETTINGS_LINE_SIZE - 1, 'z'));
  EXPECT_EQ(kept[1], "b\n");
  // Enough bytes to fill the buffer, yet nothing is delivered without a line end.
  EXPECT_EQ(Lines(std::string(400, 'z')), std::vector<std::string>{});

  const char* cursor = nullptr;
  char line[SETTINGS_LINE_SIZE];
  // The cursor itself is null here, though its address is valid; the call fails instead of
  // starting at the text.
  EXPECT_FALSE(READ_BUFFER("a\n", 2, &cursor, line));
}

TEST(SettingsParserTest, CompareFunctionsMatchHeadersAndKeys) {
  struct Case {
    const char* name;
    const char* line;
    bool isHeader;  // of "AB"
    bool isKey;     // of "AB"
  };
  const Case cases[] = {
      {"header", "[AB]\r", true, false},
      {"header with blanks", " [ A B ] x\n", true, false},
      {"header with text before", "x[AB]\n", false, false},
      {"header of a longer name", "[ABC]\n", false, false},
      {"header of a shorter name", "[A]\n", false, false},
      {"header of the name in lower case", "[ab]\n", false, false},
      {"short line", "[]\n", false, false},
      {"key", "AB = 1\r", false, true},
      {"key with blanks", "A\tB\t=1\n", false, true},
      {"key behind a slash", "/AB = 1\n", false, false},
      {"key of a longer name", "ABC = 1\n", false, false},
      {"key of a shorter name", "A = 1\n", false, false},
      {"only a line end", "\r\n", false, false},
      {"nothing", "", false, false},
  };
  for (const Case& c : cases) {
    const uint32_t n = static_cast<uint32_t>(std::strlen(c.line));
    EXPECT_EQ(CompareSectionString("AB", c.line, n), c.isHeader) << c.name;
    // The position of the equals sign is optional, so null is accepted for it.
    EXPECT_EQ(CompareKeyString("AB", c.line, n, nullptr), c.isKey) << c.name;
  }
  // An empty name matches nothing, even where the brackets or the key are empty as well.
  EXPECT_FALSE(CompareSectionString("", "[]\r\n", 4));
  EXPECT_FALSE(CompareKeyString("", "=1\r\n", 4, nullptr));

  uint32_t equals = 0;
  EXPECT_TRUE(CompareKeyString("AB", "A B\t= 1\r", 8, &equals));
  // Counted in the raw line, blanks included: A is 0, the blank 1, B 2, the tab 3 and the equals
  // sign 4.
  EXPECT_EQ(equals, 4u);
}

TEST(SettingsParserTest, ParseFromLineLeavesTheKeyLine) {
  const std::string text = "[S]\r\nK\t=  v w \r\n";
  char line[SETTINGS_LINE_SIZE];
  // Starts at a value that is no position in the line, so the 2 below must have been written by
  // the call.
  uint32_t equals = 0xFFFFFFFF;
  ASSERT_TRUE(ParseFromLine(text.data(), static_cast<uint32_t>(text.size()), "S", "K", equals,
                            line));
  EXPECT_STREQ(line, "K\t=  v w \r");
  EXPECT_EQ(equals, 2u);

  char value[SETTINGS_VALUE_SIZE];
  // Takes line and equals as ParseFromLine left them. It skips the blanks after the equals sign
  // and drops the carriage return but keeps the trailing blank.
  EXPECT_TRUE(GetStringValueFromLine(line, equals, value));
  EXPECT_STREQ(value, "v w ");
  EXPECT_FALSE(ParseFromLine(text.data(), static_cast<uint32_t>(text.size()), "S", "J", equals,
                             line));
}

}  // namespace
