#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game/GameConstants.h"
#include "game/GameLayout.h"
#include "game/GameStrings.h"
#include "game/PayTable.h"
#include "tests/text/TextTestBase.h"
#include "tests/tools/Glyphs.h"
#include "tests/tools/Pixels.h"
#include "text/EmbeddedFont.h"
#include "tools/HelpPicture.h"
#include "tools/TablePicture.h"

namespace {

// Both pictures are stretched over the 480 x 320 view.
struct AREA {
  const char* m_pszWhat;
  float m_fX0;
  float m_fY0;
  float m_fX1;
  float m_fY1;
};

uint32_t TexelX(const IMAGE& image, float x) {
  return static_cast<uint32_t>(x * image.m_dwWidth / 480.0f);
}
uint32_t TexelY(const IMAGE& image, float y) {
  return static_cast<uint32_t>(y * image.m_dwHeight / 320.0f);
}

bool Bright(const RGBA& p) { return Luminance(p) > 150; }
bool NotDark(const RGBA& p) { return Luminance(p) > 60; }
bool NotFelt(const RGBA& p) { return !(p.m_iGreen > p.m_iRed + 40 && p.m_iGreen > p.m_iBlue + 30); }

template <class Test>
int32_t CountIn(const IMAGE& image, const AREA& area, Test test) {
  return Count(image, TexelX(image, area.m_fX0), TexelY(image, area.m_fY0),
               TexelX(image, area.m_fX1), TexelY(image, area.m_fY1), test);
}

// The game draws its texts white with TEXT_FLAG_CENTER_X | TEXT_FLAG_ROTATE_90: a text of
// rectangle (w, h) given at layout (x, y) covers x + (480 - w) / 2 .. + w and y .. y + h.
// The credits window holds up to 999999: seven digits would reach past its frame.
constexpr uint32_t MAX_CREDIT_DIGITS = 6;
constexpr const char* LANGUAGE_NAME[LANGUAGE_COUNT] = {"FR", "EN", "DE", "ES", "IT"};

struct SHOWN_TEXT {
  std::string m_what;
  std::string m_text;
  TEXT_PLACE m_place;
};

// The panel and its windows are green-black; gold, even a faint fringe of it, is redder than
// it is blue.
bool PlainDark(const RGBA& p) { return !NotDark(p) && p.m_iRed <= p.m_iBlue; }

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return out;
}

uint32_t Within(int32_t texel, uint32_t size) {
  return static_cast<uint32_t>(std::clamp<int32_t>(texel, 0, static_cast<int32_t>(size)));
}

// Texels the area touches, even in part, that are not plain dark ground; texels beyond the
// picture's edges count too.
int32_t BadTexels(const IMAGE& image, const AREA& area) {
  const auto x0 = static_cast<int32_t>(std::floor(area.m_fX0 * image.m_dwWidth / 480.0f));
  const auto x1 = static_cast<int32_t>(std::ceil(area.m_fX1 * image.m_dwWidth / 480.0f));
  const auto y0 = static_cast<int32_t>(std::floor(area.m_fY0 * image.m_dwHeight / 320.0f));
  const auto y1 = static_cast<int32_t>(std::ceil(area.m_fY1 * image.m_dwHeight / 320.0f));
  const int32_t plain = Count(image, Within(x0, image.m_dwWidth), Within(y0, image.m_dwHeight),
                              Within(x1, image.m_dwWidth), Within(y1, image.m_dwHeight), PlainDark);
  return (x1 - x0) * (y1 - y0) - plain;
}

// The game's font as the text library builds it from the embedded face, without graphics.
class TablePictureTexts : public TextTestBase {
 protected:
  TablePictureTexts() : m_font(m_pShared) {
    EXPECT_EQ(m_font.Load(), RESULT_OK);
    EXPECT_EQ(m_font.MakeFontTTFFromAddress("", embedded_font_ttf, embedded_font_ttf_size,
                                            GAME_FONT_PIXEL_SIZE),
              RESULT_OK);
  }
  ~TablePictureTexts() override { m_font.Unload(); }

  AREA LayoutArea(const SHOWN_TEXT& shown) const {
    const TEXT_PLACE& place = shown.m_place;
    const VECTOR3D rect =
        m_font.CalculateRect(shown.m_text.c_str(), place.m_fSize, place.m_fLineHeight);
    const float x0 = place.m_fX + (480.0f - rect.x) * 0.5f;
    return AREA{shown.m_what.c_str(), x0, place.m_fY, x0 + rect.x, place.m_fY + rect.y};
  }

  float Width(const std::string& text) const {
    return m_font
        .CalculateRect(text.c_str(), CREDITS_TEXT_PLACE.m_fSize, CREDITS_TEXT_PLACE.m_fLineHeight)
        .x;
  }

  // Every count of digits the credits window holds, in the widest digit, and every bet.
  std::vector<SHOWN_TEXT> NumberTexts() const {
    std::string widest = "0";
    for (char digit = '1'; digit <= '9'; ++digit) {
      if (Width(std::string(1, digit)) > Width(widest)) widest = std::string(1, digit);
    }
    std::vector<SHOWN_TEXT> texts;
    for (uint32_t n = 1; n <= MAX_CREDIT_DIGITS; ++n) {
      texts.push_back({"credits", std::string(n, widest[0]), CREDITS_TEXT_PLACE});
    }
    for (uint32_t bet = 0; bet <= MAX_BET; ++bet) {
      texts.push_back({"bet", std::to_string(bet), BET_TEXT_PLACE});
    }
    return texts;
  }

  // The prompts of one language and its win line for every pay of the pay table.
  static std::vector<SHOWN_TEXT> LanguageTexts(uint8_t language) {
    const std::string name = LANGUAGE_NAME[language];
    std::vector<SHOWN_TEXT> texts;
    for (uint8_t s = STRING_PLACE_BET; s <= STRING_JACKS_OR_BETTER; ++s) {
      texts.push_back({name + " prompt " + std::to_string(s), g_tabStringGlobal[language][s],
                       PROMPT_TEXT_PLACE});
    }
    std::set<uint32_t> wins;
    for (uint8_t rank = STRING_ROYAL_FLUSH; rank <= STRING_JACKS_OR_BETTER; ++rank) {
      for (uint32_t bet = 1; bet <= MAX_BET; ++bet) wins.insert(GetHandPay(rank, bet));
    }
    for (uint32_t win : wins) {
      char line[128];
      FormatWinText(language, win, line, sizeof(line));
      texts.push_back({name + " win " + std::to_string(win), line, WIN_TEXT_PLACE});
    }
    return texts;
  }

  CVelmorFont m_font;
};

TEST_F(TablePictureTexts, EveryTextOfTheGameFallsOnPlainDarkGround) {
  const IMAGE table = PaintTable(Glyphs());
  ASSERT_EQ(table.m_dwWidth, 512u);
  ASSERT_EQ(table.m_dwHeight, 512u);
  ASSERT_EQ(table.m_dwChannels, 3u);
  std::vector<SHOWN_TEXT> texts = NumberTexts();
  for (uint8_t language = 0; language < LANGUAGE_COUNT; ++language) {
    const std::vector<SHOWN_TEXT> more = LanguageTexts(language);
    texts.insert(texts.end(), more.begin(), more.end());
  }
  for (const SHOWN_TEXT& shown : texts) {
    const AREA area = LayoutArea(shown);
    EXPECT_EQ(BadTexels(table, area), 0)
        << shown.m_what << " \"" << Escaped(shown.m_text) << "\" at x " << area.m_fX0 << " to "
        << area.m_fX1 << ", y " << area.m_fY0 << " to " << area.m_fY1;
  }
}

TEST(TablePicture, FeltUnderTheCardsAndButtonsWithLabelsWhereTheGameExpectsThem) {
  const IMAGE table = PaintTable(Glyphs());
  const AREA felt[] = {
      {"between the cards", 100.0f, 100.0f, 110.0f, 180.0f},
      {"below the cards", 20.0f, 185.0f, 60.0f, 200.0f},
      {"between the buttons", 130.0f, 280.0f, 150.0f, 288.0f},
  };
  for (const AREA& area : felt) {
    EXPECT_EQ(CountIn(table, area, NotFelt), 0) << area.m_pszWhat;
  }
  // The band of the texts is darker than the felt.
  const RGBA band = Texel(table, TexelX(table, 200.0f), TexelY(table, 60.0f));
  const RGBA cloth = Texel(table, TexelX(table, 200.0f), TexelY(table, 200.0f));
  EXPECT_LT(Luminance(band) * 2, Luminance(cloth));

  const AREA labels[] = {
      {"CREDITS", 25.0f, 3.0f, 65.0f, 11.0f},
      {"BET", 422.0f, 3.0f, 444.0f, 11.0f},
      {"NEW GAME", 370.0f, 292.0f, 480.0f, 320.0f},
  };
  for (const AREA& area : labels) {
    EXPECT_GT(CountIn(table, area, Bright), 20) << area.m_pszWhat;
  }
  EXPECT_GT(CountIn(table, labels[2], IsRed), 500);
}

TEST(HelpPicture, TitleAboveThePayTableAndThePromptAtTheBottom) {
  const IMAGE help = PaintHelp(Glyphs());
  ASSERT_EQ(help.m_dwWidth, 512u);
  ASSERT_EQ(help.m_dwHeight, 512u);
  ASSERT_EQ(help.m_dwChannels, 3u);
  auto gold = [](const RGBA& p) { return p.m_iRed > 180 && p.m_iGreen > 140 && p.m_iBlue < 120; };
  EXPECT_GT(CountIn(help, AREA{"title", 100.0f, 10.0f, 380.0f, 34.0f}, gold), 400);
  EXPECT_EQ(CountIn(help, AREA{"foot", 100.0f, 306.0f, 380.0f, 316.0f}, gold), 0);
  EXPECT_GT(CountIn(help, AREA{"prompt", 150.0f, 280.0f, 330.0f, 306.0f}, IsRed), 500);
  EXPECT_GT(CountIn(help, AREA{"prompt", 150.0f, 280.0f, 330.0f, 306.0f}, IsWhite), 150);
}

}  // namespace
