/*
 * Checks the text table, indexed by language and then by string id, and the win line that
 * FormatWinText builds from it. The first test walks the whole table for its character set and
 * placeholders. The others compare chosen entries with literal texts from small case tables, so a
 * change of wording there has to be made in both places.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/GameStrings.h"

namespace {

// Upper-case printable ASCII and line feeds; the one placeholder is the win's "%d".
TEST(GameStrings, EveryTextIsUpperCaseAscii) {
  for (uint32_t language = 0; language < LANGUAGE_COUNT; ++language) {
    for (uint32_t i = 0; i < STRING_COUNT; ++i) {
      const char* text = g_tabStringGlobal[language][i];
      // A null entry ends the test here, since strlen and the loop below would read through it.
      ASSERT_NE(text, nullptr) << language << " " << i;
      EXPECT_GT(strlen(text), 0u);
      uint32_t placeholders = 0;
      for (const char* c = text; *c; ++c) {
        if (*c == '%') {
          EXPECT_EQ(c[1], 'd') << text;
          ++placeholders;
          // Steps over the 'd' as well, which as a lower-case letter would fail the range check
          // below.
          ++c;
          continue;
        }
        const bool printable = *c == '\n' || (*c >= ' ' && *c <= '~');
        EXPECT_TRUE(printable && !(*c >= 'a' && *c <= 'z')) << language << " " << i << ": " << text;
      }
      // Exact in both directions: STRING_WON_MANY must carry one number, and a "%d" in another
      // text fails too.
      EXPECT_EQ(placeholders, i == STRING_WON_MANY ? 1u : 0u) << text;
    }
  }
}

TEST(GameStrings, DialogLabelsOfEveryLanguage) {
  struct Case {
    uint8_t language;
    const char *ok, *yes, *no;
  };
  const Case cases[] = {
      {LANGUAGE_FR, "OK", "OUI", "NON"}, {LANGUAGE_EN, "OK", "YES", "NO"},
      {LANGUAGE_DE, "OK", "JA", "NEIN"}, {LANGUAGE_ES, "OK", "SI", "NO"},
      {LANGUAGE_IT, "OK", "SI", "NO"},
  };
  for (const Case& c : cases) {
    const char* const* texts = g_tabStringGlobal[c.language];
    EXPECT_STREQ(texts[STRING_OK], c.ok);
    EXPECT_STREQ(texts[STRING_YES], c.yes);
    EXPECT_STREQ(texts[STRING_NO], c.no);
  }
}

TEST(GameStrings, HandRanksInEnglish) {
  struct Case {
    uint8_t rank;
    const char* text;
  };
  const Case cases[] = {
      {STRING_NOTHING, "NOTHING. BETTER\nLUCK NEXT TIME!"},
      {STRING_ROYAL_FLUSH, "\n!!! ROYAL FLUSH !!!"},
      {STRING_STRAIGHT_FLUSH, "\nSTRAIGHT FLUSH!!!"},
      {STRING_FOUR_OF_A_KIND, "\nFOUR OF A KIND!!"},
      {STRING_FULL_HOUSE, "\nFULL HOUSE!!"},
      {STRING_FLUSH, "\nFLUSH!"},
      {STRING_STRAIGHT, "\nSTRAIGHT!"},
      {STRING_THREE_OF_A_KIND, "\nTHREE OF KIND"},
      {STRING_TWO_PAIRS, "\nTWO PAIRS"},
      {STRING_JACKS_OR_BETTER, "\nONE PAIR"},
  };
  for (const Case& c : cases) EXPECT_STREQ(g_tabString_en[c.rank], c.text);
}

// A win of 1 takes the singular, as in "1 CREDIT" against "10 CREDITS", and the number's place in
// the sentence differs between languages.
TEST(GameStrings, WinLineOfEveryLanguage) {
  struct Case {
    uint8_t language;
    uint32_t win;
    const char* text;
  };
  const Case cases[] = {
      {LANGUAGE_EN, 1, "YOU WON\n1 CREDIT"},
      {LANGUAGE_EN, 10, "YOU WON\n10 CREDITS"},
      {LANGUAGE_FR, 4000, "VOUS AVEZ GAGNE\n4000 CREDITS"},
      {LANGUAGE_DE, 2, "SIE HABEN\n2 CREDITS GEWONNEN"},
      {LANGUAGE_ES, 45, "LE GANO\n45 CREDITOS"},
      {LANGUAGE_IT, 1, "VINCI 1 CREDITO"},
      {LANGUAGE_IT, 3, "VINCI 3 CREDITI"},
      // An unsigned win beyond the signed range prints as itself.
      {LANGUAGE_EN, 3000000000u, "YOU WON\n3000000000 CREDITS"},
  };
  for (const Case& c : cases) {
    char text[64];
    FormatWinText(c.language, c.win, text, sizeof(text));
    EXPECT_STREQ(text, c.text);
  }

  // Eight bytes hold seven characters and the terminator, so "YOU WON\n10 CREDITS" is cut just
  // before its line feed.
  char small[8];
  FormatWinText(LANGUAGE_EN, 10, small, sizeof(small));
  EXPECT_STREQ(small, "YOU WON");
}

}  // namespace
