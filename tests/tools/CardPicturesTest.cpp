/*
 * Checks the painted card faces, back, shadow and hold mark by counting texels of a kind inside
 * boxes, not by comparing with stored images. The same silhouette check runs on all 52 faces and
 * on the back, and one face then serves as the outline for back and shadow. Boxes are written x0,
 * y0, x1, y1 with the far ends left out, so y to y + 1 is a single row.
 */
#include "tools/CardPictures.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "tests/tools/Glyphs.h"
#include "tests/tools/Pixels.h"

namespace {

// The card lies from texel 24 to 104 across (59 of the quad's 94 pixels) and over the
// whole height.
bool IsInk(const RGBA& p) { return IsRed(p) || IsBlack(p); }

int32_t Ink(const IMAGE& card, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
  return Count(card, x0, y0, x1, y1, IsInk);
}

// A failed ASSERT leaves only this helper, and the calling test goes on. The side margins are
// sampled in every ninth row, 0 to 126.
void ExpectCardSilhouette(const IMAGE& card, const char* what) {
  ASSERT_EQ(card.m_dwWidth, 128u) << what;
  ASSERT_EQ(card.m_dwHeight, 128u) << what;
  ASSERT_EQ(card.m_dwChannels, 4u) << what;
  for (uint32_t y = 0; y < 128; y += 9) {
    // Columns 23 and 104 are in neither margin box, which leaves room for a soft card edge.
    EXPECT_EQ(Count(card, 0, y, 23, y + 1, [](const RGBA& p) { return p.m_iAlpha > 0; }), 0)
        << what;
    EXPECT_EQ(Count(card, 105, y, 128, y + 1, [](const RGBA& p) { return p.m_iAlpha > 0; }), 0)
        << what;
  }
  // Opaque inside, rounded at the corners.
  EXPECT_EQ(Count(card, 26, 8, 102, 120, [](const RGBA& p) { return p.m_iAlpha < 255; }), 0)
      << what;
  // The two probes are half-turn images of each other: 127 - 24 = 103 and 127 - 1 = 126.
  EXPECT_EQ(Texel(card, 24, 1).m_iAlpha, 0) << what;
  EXPECT_EQ(Texel(card, 103, 126).m_iAlpha, 0) << what;
}

TEST(CardPictures, EveryFaceIsACardOfItsSuitColourWithIndicesInOppositeCorners) {
  std::set<std::vector<uint8_t>> faces;
  for (uint32_t suit = 0; suit < 4; ++suit) {
    for (uint32_t value = 0; value < 13; ++value) {
      const IMAGE card = PaintCardFace(Glyphs(), suit, value);
      const std::string what = "suit " + std::to_string(suit) + " value " + std::to_string(value);
      ExpectCardSilhouette(card, what.c_str());
      // Suits 0 and 1 are the red ones; a face may hold no texel of the other ink colour.
      const bool red = suit < 2;
      EXPECT_GT(Count(card, 0, 0, 128, 128, red ? IsRed : IsBlack), 60) << what;
      EXPECT_EQ(Count(card, 0, 0, 128, 128, red ? IsBlack : IsRed), 0) << what;
      // Rank and suit top left and, turned, bottom right; nothing in the two other corners.
      EXPECT_GT(Ink(card, 25, 2, 37, 32), 40) << what;
      // This is the top left box turned by half: 128 - 37 = 91 and 128 - 32 = 96.
      EXPECT_GT(Ink(card, 91, 96, 103, 126), 40) << what;
      EXPECT_EQ(Ink(card, 91, 2, 103, 14), 0) << what;
      EXPECT_EQ(Ink(card, 25, 114, 37, 126), 0) << what;
      faces.insert(card.m_pixels);
    }
    // One large pip in the middle of the ace.
    EXPECT_TRUE(IsInk(Texel(PaintCardFace(Glyphs(), suit, 0), 64, 64))) << suit;
  }
  // The set drops equal pictures, so 4 * 13 = 52 entries remain only if no two faces match.
  EXPECT_EQ(faces.size(), 52u);
}

TEST(CardPictures, BackAndShadowShareTheFaceSilhouette) {
  const IMAGE face = PaintCardFace(Glyphs(), 0, 1);
  const IMAGE back = PaintCardBack(Glyphs());
  ExpectCardSilhouette(back, "back");
  for (uint32_t y = 0; y < 128; ++y) {
    for (uint32_t x = 0; x < 128; ++x)
      ASSERT_NEAR(Texel(back, x, y).m_iAlpha, Texel(face, x, y).m_iAlpha, 2);
  }
  EXPECT_GT(Count(back, 30, 10, 98, 118, IsRed), 2000);  // a red pattern, not white stock

  const IMAGE shadow = PaintCardShadow();
  int32_t darkest = 0;
  for (uint32_t y = 0; y < 128; ++y) {
    for (uint32_t x = 0; x < 128; ++x) {
      const RGBA p = Texel(shadow, x, y);
      EXPECT_EQ(p.m_iRed + p.m_iGreen + p.m_iBlue, 0);
      // The shadow must not reach past the card: where the face is clear, it is clear too.
      if (Texel(face, x, y).m_iAlpha == 0) {
        EXPECT_EQ(p.m_iAlpha, 0) << x << "," << y;
      }
      darkest = std::max(darkest, p.m_iAlpha);
    }
  }
  EXPECT_NEAR(darkest, 102, 2);  // 40 %
  // The edge is soft: several texels of the middle row lie between clear and full.
  EXPECT_GE(
      Count(shadow, 0, 64, 64, 65, [](const RGBA& p) { return p.m_iAlpha > 5 && p.m_iAlpha < 97; }),
      3);
}

TEST(CardPictures, HoldMarkIsATagOfFiftyBySixteenInTheMiddle) {
  const IMAGE hold = PaintCardHold(Glyphs());
  ASSERT_EQ(hold.m_dwWidth, 64u);
  ASSERT_EQ(hold.m_dwHeight, 64u);
  ASSERT_EQ(hold.m_dwChannels, 4u);
  // The box starts inside out so that the first texel found sets all four bounds; x1 and y1 lie
  // one past the last texel.
  uint32_t x0 = 64, y0 = 64, x1 = 0, y1 = 0;
  for (uint32_t y = 0; y < 64; ++y) {
    for (uint32_t x = 0; x < 64; ++x) {
      if (Texel(hold, x, y).m_iAlpha < 128) continue;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x + 1);
      y1 = std::max(y1, y + 1);
    }
  }
  EXPECT_NEAR(static_cast<int32_t>(x1 - x0), 50, 2);
  EXPECT_NEAR(static_cast<int32_t>(y1 - y0), 16, 2);
  EXPECT_NEAR((x0 + x1) * 0.5, 32.0, 1.0);
  EXPECT_NEAR((y0 + y1) * 0.5, 32.0, 1.0);
  // A 16 high tag centred on 32 covers rows 24 to 39, so both strips keep two rows of slack.
  EXPECT_EQ(Count(hold, 0, 0, 64, 22, [](const RGBA& p) { return p.m_iAlpha > 0; }), 0);
  EXPECT_EQ(Count(hold, 0, 42, 64, 64, [](const RGBA& p) { return p.m_iAlpha > 0; }), 0);
  EXPECT_GT(Count(hold, 14, 27, 50, 37, IsWhite), 30);  // the letters
}

}  // namespace
