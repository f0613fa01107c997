/*
 * Checks the two settings texts built into the program, engine and application, against their
 * expected layout and contents. Each text is cut into lines and parsed here by plain string
 * handling, independently of CUtilsParametersStatic, and the result is compared in order with
 * hand-written lists. The same settings are then read through CUtilsParametersStatic to show that
 * both readings agree. Order matters throughout, because a key can occur more than once and the
 * reader is held to its first occurrence.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "foundation/CUtilsParametersStatic.h"
#include "foundation/EmbeddedSettings.h"
#include "foundation/Types.h"

namespace {

// One line of a text under its section. The value is everything after the first "=" and its
// blanks, so a trailing comment is part of it.
struct Setting {
  std::string section;
  std::string key;
  std::string value;
  bool operator==(const Setting& o) const {
    return section == o.section && key == o.key && value == o.value;
  }
};

// Lets a failed comparison print settings readably. It must stay in the namespace of Setting,
// where googletest finds it by argument-dependent lookup.
std::ostream& operator<<(std::ostream& os, const Setting& s) {
  return os << "[" << s.section << "] " << s.key << " = \"" << s.value << "\"";
}

// A view of one embedded text; it owns nothing. The name only labels failure messages.
struct EmbeddedText {
  const char* name;
  const char* text;
  uint32_t length;
};

// The order is relied on: tests take [0] for the engine text and [1] for the application text.
std::vector<EmbeddedText> BothTexts() {
  return {{"engine", GetEngineSettingsText(), GetEngineSettingsLength()},
          {"application", GetAppliSettingsText(), GetAppliSettingsLength()}};
}

// The text cut at its CRLF line ends; false when a line ends in anything else.
bool SplitCrlf(const EmbeddedText& t, std::vector<std::string>& lines) {
  // Built from the stated length and not from the terminator, so a wrong length shows up in the
  // lines.
  const std::string text(t.text, t.length);
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    // Text remaining without a CRLF means the last line is unfinished. The lines found so far stay
    // in the vector, so callers must check the result before using them.
    if (end == std::string::npos) return false;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  // Catches a lone CR or LF: "a\nb\r\n" is cut into the single line "a\nb", which is refused here.
  for (const std::string& line : lines) {
    if (line.find_first_of("\r\n") != std::string::npos) return false;
  }
  return true;
}

bool IsHeader(const std::string& line) {
  // The size check requires a name between the brackets, so "[]" is no header.
  return line.size() > 2 && line.front() == '[' && line.back() == ']';
}

// Display column of the "=" of a setting line, tabs stopping every 4 columns.
size_t EqualsColumn(const std::string& line) {
  size_t column = 0;
  for (char c : line) {
    if (c == '=') return column;
    // A tab moves to the next multiple of 4, even from a stop: column 10 goes to 12, and 12 goes
    // to 16. "FOG_ENABLE", one tab and "=" therefore give 12.
    column = c == '\t' ? (column / 4 + 1) * 4 : column + 1;
  }
  return std::string::npos;
}

// The settings of the text in order, read by plain string handling of its lines.
std::vector<Setting> SettingsOf(const std::vector<std::string>& lines) {
  std::vector<Setting> settings;
  std::string section;
  for (const std::string& line : lines) {
    if (IsHeader(line)) {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    // The first "=" divides the line, so "LIGHT_1_TYPE = 1 // 0=DIRECTIONAL, 1=POINT" keeps its
    // comment, with the later "=" signs, in the value. Lines starting with "/" are comments.
    const size_t equals = line.find('=');
    if (equals == std::string::npos || line[0] == '/') continue;
    std::string key = line.substr(0, equals);
    // For a key made up of blanks the search gives npos, and npos + 1 wraps to 0, so the whole key
    // is erased. Blanks in front of a key are kept.
    key.erase(key.find_last_not_of(" \t") + 1);
    std::string value = line.substr(equals + 1);
    // Trailing blanks of the value stay. A value of nothing but blanks becomes empty, since erase
    // then runs to the end.
    value.erase(0, value.find_first_not_of(" \t"));
    settings.push_back({section, key, value});
  }
  return settings;
}

std::vector<Setting> ExpectedEngineSettings() {
  // WIDTH and HEIGHT stand twice, 320 x 480 and then 480 x 320. Both pairs belong in this list,
  // but a lookup is expected to give the first.
  std::vector<Setting> s = {
      {"WORLD", "ASK_ME_ON_START", "0"},
      {"WORLD", "FULLSCREEN", "0"},
      {"WORLD", "COLOR_DEPTH", "32"},
      {"WORLD", "WIDTH", "320"},
      {"WORLD", "HEIGHT", "480"},
      {"WORLD", "WIDTH", "480"},
      {"WORLD", "HEIGHT", "320"},
      {"WORLD", "DESKTOP_ENABLE", "0"},
      {"WORLD", "SSE_ENABLE", "0"},
      {"WORLD", "FRAME_TIMER", "0"},
      {"WORLD", "SLEEP_TIMER", "30"},
      {"CAMERA", "VIEW_NEAR_DISTANCE", "1.0"},
      {"CAMERA", "VIEW_FAR_DISTANCE", "20000.0"},
      {"CAMERA", "VIEW_NEAR_DISTANCE_SCREEN", "-1000.0"},
      {"CAMERA", "VIEW_FAR_DISTANCE_SCREEN", "1000.0"},
      {"CAMERA", "VIEW_DEG_FIELD", "45.0"},
  };
  // One row for each light, its columns in the order of lightKeys; the two must be changed
  // together.
  const char* const light[2][10] = {
      {"1", "0.0", "0.0", "-5000.0", "2.0", "0.7", "0.03", "1.0", "1.0", "1.0"},
      {"0", "0.0", "0.0", "0.0", "0.04", "0.0", "0.0", "1.0", "1.0", "1.0"}};
  const char* const lightKeys[] = {"LIGHT_n_ENABLE",     "LIGHT_n_POS_X",       "LIGHT_n_POS_Y",
                                   "LIGHT_n_POS_Z",      "LIGHT_n_DIFFUSE",     "LIGHT_n_SPECULAR",
                                   "LIGHT_n_AMBIENT",    "MATERIAL_n_DIFFUSE",  "MATERIAL_n_SPECULAR",
                                   "MATERIAL_n_AMBIENT"};
  for (int n = 0; n < 2; ++n) {
    for (int k = 0; k < 10; ++k) {
      std::string key = lightKeys[k];
      // The small "n" is the placeholder, and the keys contain no other: for n = 1,
      // "LIGHT_n_POS_X" becomes "LIGHT_2_POS_X".
      key[key.find('n')] = static_cast<char>('1' + n);
      s.push_back({"LIGHT", key, light[n][k]});
      // The type line follows directly after the enable line of each light, and its comment counts
      // as part of the value.
      if (k == 0) s.push_back({"LIGHT", "LIGHT_" + std::to_string(n + 1) + "_TYPE",
                               "1 // 0=DIRECTIONAL, 1=POINT"});
    }
  }
  for (const char* key : {"ALPHA_ENABLE", "LIGHTING_ENABLE", "SPECULAR_ENABLE"}) {
    s.push_back({"LIGHT", key, "1"});
  }
  // Gives eight settings in text order, COLOR_CLEAR_A to COLOR_CLEAR_B and then AMBIENT_COLOR_A to
  // AMBIENT_COLOR_B.
  for (const char* prefix : {"COLOR_CLEAR_", "AMBIENT_COLOR_"}) {
    for (const char* c : {"A", "R", "G", "B"}) s.push_back({"LIGHT", prefix + std::string(c), "0"});
  }
  const std::vector<Setting> rest = {
      {"POINT_SPRITE", "MIN_SIZE", "0.0"},
      {"POINT_SPRITE", "MAX_SIZE", "7.0"},
      {"TEXT", "TEXT_ENABLE", "1"},
      {"TEXT", "COLOR_TEXT_A", "0"},
      {"TEXT", "COLOR_TEXT_R", "0"},
      {"TEXT", "COLOR_TEXT_G", "255"},
      {"TEXT", "COLOR_TEXT_B", "255"},
      {"FOG", "FOG_ENABLE", "0"},
      {"FOG", "FOG_START", "1000.0"},
      {"FOG", "FOG_END", "2000.0"},
      {"FOG", "FOG_DENSITY", "1.0"},
      {"FOG", "FOG_COLOR_A", "255"},
      {"FOG", "FOG_COLOR_R", "212"},
      {"FOG", "FOG_COLOR_G", "221"},
      {"FOG", "FOG_COLOR_B", "238"},
      {"WIREFRAME", "RENDER_WIREFRAME_ENABLE", "0"},
      {"WIREFRAME", "WIREFRAME_COLOR_A", "0"},
      {"WIREFRAME", "WIREFRAME_COLOR_R", "0"},
      {"WIREFRAME", "WIREFRAME_COLOR_G", "150"},
      {"WIREFRAME", "WIREFRAME_COLOR_B", "0"},
      {"GAMMA_CORRECTION", "GAMMA_CORRECTION_ENABLE", "1"},
      {"GAMMA_CORRECTION", "GAMMA_INITIAL", "128"},
      {"GAMMA_CORRECTION", "GAMMA_CORRECT_RED", "0"},
      {"GAMMA_CORRECTION", "GAMMA_CORRECT_GREEN", "0"},
      {"GAMMA_CORRECTION", "GAMMA_CORRECT_BLUE", "0"},
      {"STENCIL_SHADOW", "SHOW_CONSTRUCT", "0"},
      {"STENCIL_SHADOW", "STENCIL_SHADOW", "1"},
      {"STENCIL_SHADOW", "SHADOW_COLOR_FACTOR", "30 // 0=dark 255=ligth"},
  };
  s.insert(s.end(), rest.begin(), rest.end());
  return s;
}

// The gamma values carry a comment behind a run of blanks: compare their leading number.
std::string WithoutGammaComment(const Setting& s) {
  // The enable switch is compared whole, so a comment added behind it would fail the test.
  if (s.section != "GAMMA_CORRECTION" || s.key == "GAMMA_CORRECTION_ENABLE") return s.value;
  // Cuts at the first blank; without one, find gives npos and the value stays complete.
  return s.value.substr(0, s.value.find(' '));
}

// The application settings whose values are fixed (the data path and the fonts are checked
// by their shape).
std::vector<Setting> ExpectedTextureSettings() {
  std::vector<Setting> s = {
      {"CAMERA", "SPEED_FACTOR", "0.0006"},
      {"GENERAL", "BACKGROUND_TEXTURE_FILE_NAME", "background.jpg"},
      {"GENERAL", "INFOS_GAME_TEXTURE_FILE_NAME", "infosgame.png"},
      {"GENERAL", "BET_TEXTURE_FILE_NAME", "Button_Bet.png"},
      {"GENERAL", "BETMAX_TEXTURE_FILE_NAME", "Button_BetMax.png"},
      {"GENERAL", "DEAL_TEXTURE_FILE_NAME", "Button_Deal.png"},
      {"GENERAL", "NEWHAND_TEXTURE_FILE_NAME", "Button_NewHand.png"},
      {"GENERAL", "HELP_TEXTURE_FILE_NAME", "Button_Help.png"},
      {"GENERAL", "CHIPS_TEXTURE_FILE_NAME", "Button_Chips.png"},
      {"GENERAL", "CARD_BACK_TEXTURE_FILE_NAME", "CardBack.png"},
      {"GENERAL", "CARD_HOLD_TEXTURE_FILE_NAME", "CardHold.png"},
      {"GENERAL", "CARD_SHADOW_TEXTURE_FILE_NAME", "CardShadow.png"},
      {"GENERAL", "COUNTRY_TEXTURE_FILE_NAME", "country.png"},
  };
  const char* const suits[][2] = {
      {"COEUR_CARD", "coeur"}, {"CARO_CARD", "caro"}, {"TREFLE_CARD", "trefle"}, {"PIC_CARD", "pic"}};
  for (const auto& suit : suits) {
    // Gives 4 x 13 = 52 card files. The keys 1 to 13 repeat in each suit and only the section
    // tells them apart, for example 12 under PIC_CARD for "pic_12.png".
    for (int n = 1; n <= 13; ++n) {
      const std::string number = std::to_string(n);
      s.push_back({suit[0], number + "_TEXTURE_FILE_NAME",
                   std::string(suit[1]) + "_" + number + ".png"});
    }
  }
  const std::vector<Setting> dialog = {
      {"MESSAGE_BOX", "DLG_UPPER_LEFT_TEXTURE_FILE_NAME", "dlg_up_left.png"},
      {"MESSAGE_BOX", "DLG_UPPER_TEXTURE_FILE_NAME", "dlg_up.png"},
      {"MESSAGE_BOX", "DLG_UPPER_RIGHT_TEXTURE_FILE_NAME", "dlg_up_right.png"},
      {"MESSAGE_BOX", "DLG_LEFT_TEXTURE_FILE_NAME", "dlg_left.png"},
      {"MESSAGE_BOX", "DLG_BODY_TEXTURE_FILE_NAME", "dlg_body.png"},
      {"MESSAGE_BOX", "DLG_RIGHT_TEXTURE_FILE_NAME", "dlg_right.png"},
      {"MESSAGE_BOX", "DLG_LOWER_LEFT_TEXTURE_FILE_NAME", "dlg_bottom_left.png"},
      {"MESSAGE_BOX", "DLG_LOWER_TEXTURE_FILE_NAME", "dlg_bottom.png"},
      {"MESSAGE_BOX", "DLG_LOWER_RIGHT_TEXTURE_FILE_NAME", "dlg_bottom_right.png"},
      {"MESSAGE_BOX", "BUTTON_LEFT_TEXTURE_FILE_NAME", "button_left.png"},
      {"MESSAGE_BOX", "BUTTON_BODY_TEXTURE_FILE_NAME", "button_body.png"},
      {"MESSAGE_BOX", "BUTTON_RIGHT_TEXTURE_FILE_NAME", "button_right.png"},
      {"MESSAGE_BOX", "DLG_BACKGROUND_TEXTURE_FILE_NAME", "dlg_background.png"},
      {"MESSAGE_BOX", "DLG_BLANK_TEXTURE_FILE_NAME", "blank.png"},
  };
  s.insert(s.end(), dialog.begin(), dialog.end());
  return s;
}

// The reader's value of each setting that is the first of its key in the text.
void ExpectReaderAgrees(const EmbeddedText& t, const std::vector<Setting>& settings) {
  CUtilsParametersStatic reader(t.text, t.length);
  // Keys are remembered without their section, because the reader can find a key outside the
  // section it is given: FOG_START stands in [FOG] but is also read through [CAMERA] below. A
  // repeated key, such as a card number in the second suit, is therefore skipped. The settings
  // must come in text order, or the wrong occurrence would be taken as the first.
  std::set<std::string> seen;
  for (const Setting& s : settings) {
    if (!seen.insert(s.key).second) continue;
    char out[MAX_PATH_LENGTH];
    // The default is a text no setting holds, so a failed lookup cannot look like a correct value.
    EXPECT_EQ(reader.ReadString(s.section.c_str(), s.key.c_str(), "<missing>", out, sizeof(out)),
              RESULT_OK)
        << s;
    EXPECT_EQ(out, s.value) << s;
  }
}

TEST(EmbeddedSettingsTest, LengthsAreTheRealLengths) {
  for (const EmbeddedText& t : BothTexts()) {
    ASSERT_NE(t.text, nullptr) << t.name;
    EXPECT_GT(t.length, 0u) << t.name;
    // The length leaves out the terminating zero. A zero byte inside the text would end strlen
    // early and fail here too.
    EXPECT_EQ(t.length, std::strlen(t.text)) << t.name;
  }
}

// Separators of 72 "/", each followed by a blank line, a header, its "-" underline and a
// blank line; CRLF line ends; the "=" of a group lined up; a separator at the end.
TEST(EmbeddedSettingsTest, TextsKeepTheirLayout) {
  const std::string separator(72, '/');
  for (const EmbeddedText& t : BothTexts()) {
    std::vector<std::string> lines;
    ASSERT_TRUE(SplitCrlf(t, lines)) << t.name << ": a line does not end in CRLF";
    // Six lines are the smallest possible text: separator, blank, header, underline, blank and the
    // closing separator.
    ASSERT_GE(lines.size(), 6u) << t.name;
    EXPECT_EQ(lines.front(), separator) << t.name;
    EXPECT_EQ(lines.back(), separator) << t.name;

    size_t headers = 0;
    // Column shared by the "=" signs of the current group; npos means no setting has been seen
    // yet. A blank line ends a group, so separate groups may line up differently.
    size_t groupColumn = std::string::npos;
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      if (line.empty()) groupColumn = std::string::npos;
      if (line == separator) {
        if (i > 0) {
          EXPECT_EQ(lines[i - 1], "") << t.name << " line " << i - 1;
        }
        // The closing separator starts no section. For any other, the ASSERT below makes sure the
        // four lines after it exist before they are indexed.
        if (i + 1 == lines.size()) continue;
        ASSERT_LT(i + 4, lines.size()) << t.name << " line " << i;
        EXPECT_EQ(lines[i + 1], "") << t.name << " line " << i + 1;
        EXPECT_TRUE(IsHeader(lines[i + 2])) << t.name << " line " << i + 2;
        // The underline is as long as the header with its brackets: five dashes under "[FOG]".
        EXPECT_EQ(lines[i + 3], std::string(lines[i + 2].size(), '-'))
            << t.name << " line " << i + 3;
        EXPECT_EQ(lines[i + 4], "") << t.name << " line " << i + 4;
        ++headers;
        continue;
      }
      const size_t equals = line.find('=');
      if (equals == std::string::npos) continue;
      // These two checks make equals - 1 and equals + 1 valid indexes below, and also refuse a
      // line without a key or with nothing after the "=". Unlike SettingsOf, this loop holds lines
      // starting with "/" to the same rules if they contain "=".
      ASSERT_GT(equals, 0u) << t.name << ": " << line;
      ASSERT_LT(equals + 1, line.size()) << t.name << ": " << line;
      EXPECT_TRUE(line[equals - 1] == ' ' || line[equals - 1] == '\t') << t.name << ": " << line;
      EXPECT_EQ(line[equals + 1], ' ') << t.name << ": " << line;
      const size_t column = EqualsColumn(line);
      // The first setting of a group fixes the column that the rest must meet.
      if (groupColumn == std::string::npos) groupColumn = column;
      EXPECT_EQ(column, groupColumn) << t.name << ": \"=\" out of line in " << line;
    }
    EXPECT_GT(headers, 0u) << t.name;
  }
}

TEST(EmbeddedSettingsTest, EngineTextHoldsItsSettingsInOrder) {
  const EmbeddedText engine = BothTexts()[0];
  std::vector<std::string> lines;
  ASSERT_TRUE(SplitCrlf(engine, lines));
  std::vector<Setting> settings = SettingsOf(lines);
  const std::vector<Setting> expected = ExpectedEngineSettings();
  // The expected list holds bare gamma numbers, so the comments are cut from the parsed side
  // before comparing.
  for (Setting& s : settings) s.value = WithoutGammaComment(s);
  EXPECT_EQ(settings, expected);

  // The gamma comments stand behind a run of blanks; the FOG section has tabs before "=".
  CUtilsParametersStatic reader(engine.text, engine.length);
  char out[MAX_PATH_LENGTH];
  // The reader, too, returns the comment as part of the string. Finding "128  " at position 0
  // requires at least two blanks behind the number.
  ASSERT_EQ(reader.ReadString("GAMMA_CORRECTION", "GAMMA_INITIAL", "", out, sizeof(out)),
            RESULT_OK);
  EXPECT_EQ(std::string(out).find("128  "), 0u) << out;
  EXPECT_NE(std::string(out).find("//  [0..255]"), std::string::npos) << out;
  const std::string text(engine.text, engine.length);
  // Keeps a key followed by a tab in the text, so the reader's trimming of tabs is really
  // exercised by the comparison below.
  EXPECT_NE(text.find("FOG_ENABLE\t"), std::string::npos);

  // Gamma settings are left out because the reader would return them with their comments, unlike
  // the expected values. Erasing them keeps the order of the others, which ExpectReaderAgrees
  // depends on.
  std::vector<Setting> exact = expected;
  exact.erase(std::remove_if(exact.begin(), exact.end(),
                             [](const Setting& s) { return s.section == "GAMMA_CORRECTION"; }),
              exact.end());
  ExpectReaderAgrees(engine, exact);
}

TEST(EmbeddedSettingsTest, EngineTextReadsAsTheWorldExpects) {
  // The defaults passed below differ from the values in the text, so a lookup that fell back to
  // its default would fail.
  CUtilsParametersStatic reader(GetEngineSettingsText(), GetEngineSettingsLength());
  EXPECT_EQ(reader.ReadShort("WORLD", "WIDTH", 0), 320);
  EXPECT_EQ(reader.ReadShort("WORLD", "HEIGHT", 0), 480);
  EXPECT_EQ(reader.ReadByte("WORLD", "COLOR_DEPTH", 0), 32);
  EXPECT_FALSE(reader.ReadBool("WORLD", "ASK_ME_ON_START", true));
  // The number is read up to the comment behind it, as with the gamma and shadow factor values
  // below.
  EXPECT_EQ(reader.ReadLong("LIGHT", "LIGHT_1_TYPE", 5), 1u);
  EXPECT_FALSE(reader.ReadBool("FOG", "FOG_ENABLE", true));
  // The section named here is not the one that holds the key; the value must be found all the
  // same.
  EXPECT_FLOAT_EQ(reader.ReadFloat("CAMERA", "FOG_START", 0.0f), 1000.0f);
  EXPECT_FLOAT_EQ(reader.ReadFloat("LIGHT", "LIGHT_1_POS_Z", 0.0f), -5000.0f);
  EXPECT_EQ(reader.ReadLong("GAMMA_CORRECTION", "GAMMA_INITIAL", 0), 128u);
  EXPECT_EQ(reader.ReadLong("STENCIL_SHADOW", "SHADOW_COLOR_FACTOR", 0), 30u);
  EXPECT_TRUE(reader.ReadBool("STENCIL_SHADOW", "STENCIL_SHADOW", false));

  char out[MAX_PATH_LENGTH];
  // A missing key reports failure and still copies the default into the buffer, so a caller may
  // use the buffer either way.
  EXPECT_EQ(reader.ReadString("GLOBAL", "COUNTRY", "country.png", out, sizeof(out)),
            RESULT_FAILED);
  EXPECT_STREQ(out, "country.png");
}

TEST(EmbeddedSettingsTest, ApplicationTextNamesEveryTexture) {
  const EmbeddedText appli = BothTexts()[1];
  std::vector<std::string> lines;
  ASSERT_TRUE(SplitCrlf(appli, lines));
  const std::vector<Setting> settings = SettingsOf(lines);
  ASSERT_GE(settings.size(), 3u);

  // [PATH] DATA_PATH, then [CAMERA] and [FONT_TTF] with two font files.
  EXPECT_EQ(settings[0].section, "PATH");
  EXPECT_EQ(settings[0].key, "DATA_PATH");
  const std::string& dataPath = settings[0].value;
  ASSERT_FALSE(dataPath.empty());
  // The path is absolute, uses forward slashes and ends in one, so a file name can be appended
  // directly.
  EXPECT_EQ(dataPath.front(), '/');
  EXPECT_EQ(dataPath.back(), '/');
  EXPECT_EQ(dataPath.find('\\'), std::string::npos);

  // Fonts and the data path are set apart because their values are checked by shape, while the
  // rest must equal the fixed list in order.
  std::vector<Setting> fonts;
  std::vector<Setting> others;
  for (const Setting& s : settings) {
    if (s.section == "FONT_TTF") fonts.push_back(s);
    else if (s.section != "PATH") others.push_back(s);
  }
  ASSERT_EQ(fonts.size(), 2u);
  for (const Setting& font : fonts) {
    EXPECT_EQ(font.key, "FONT_TTF_PATH");
    // Keeps size() - 4 from wrapping below zero and refuses a name that is nothing but the
    // extension.
    ASSERT_GT(font.value.size(), 4u);
    EXPECT_EQ(font.value.substr(font.value.size() - 4), ".ttf") << font;
  }
  // The first font is the one the program really carries.
  EXPECT_EQ(fonts[0].value, BRIVANTA_EMBEDDED_FONT_NAME) << fonts[0];

  EXPECT_EQ(others, ExpectedTextureSettings());
  // Takes the complete list, path and fonts included, since the reader must agree on those values
  // as well.
  ExpectReaderAgrees(appli, settings);
  CUtilsParametersStatic reader(appli.text, appli.length);
  EXPECT_FLOAT_EQ(reader.ReadFloat("CAMERA", "SPEED_FACTOR", 0.0f), 0.0006f);
}

}  // namespace
