// The table as the game draws it on real Mesa: pixels probed at known places of the screen
// buffer, with colour classes that survive filtering and the 5-6-5 format.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/Angles.h"
#include "game/GameLayout.h"
#include "tests/game/CardNotation.h"
#include "tests/game/LoadedGameFixture.h"

namespace {

constexpr int32_t SLIDE_FRAMES = 17;
constexpr float SCREEN_W = SCREEN_WIDTH;

// Places of the landscape view where the table shows felt or an empty card slot and the help
// picture its blue panel.
constexpr ViewPoint FELT_PLACES[] = {{30.0f, 200.0f},  {100.0f, 120.0f}, {150.0f, 138.0f},
                                     {240.0f, 150.0f}, {330.0f, 138.0f}, {400.0f, 110.0f},
                                     {145.0f, 239.0f}, {240.0f, 250.0f}, {20.0f, 280.0f}};

// Offsets from a card's centre, in screen pixels: a spot of bare paper on every face; a spot
// of the red field of the back on either side along x; just past the card's edge along x.
constexpr float PAPER_DX = -12.0f;
constexpr float PAPER_DY = -23.0f;
constexpr float BACK_INSIDE = 30.0f;
constexpr float PAST_EDGE = 46.0f;
// Where the held marker lies (on paper for a card without it); 5 past the edge of a card in
// its place along x, inside a card raised by 7; the spot of the shadow shifted by -10.
constexpr float MARKER_DX = 37.0f;
constexpr float MARKER_DY = 17.0f;
constexpr float RAISED_EDGE = 42.0f + 5.0f;
constexpr float SHADOW_DX = -47.0f;
// Along the axes from a button's centre: bezel when the button is drawn above about 1.03 of
// its size; well or felt below about 0.95.
constexpr float BEZEL_WIDE = 26.0f;
constexpr float BEZEL_NARROW = 24.0f;
// A little more than one period of the pulse, 0.06 radians a frame.
constexpr int32_t PULSE_FRAMES = 110;
// The win line, in the landscape view.
constexpr ViewPoint WIN_AREA_FIRST = {240.0f, 44.0f};
constexpr ViewPoint WIN_AREA_LAST = {400.0f, 80.0f};
// The prompt or the hand's rank, in the landscape view.
constexpr ViewPoint PROMPT_AREA_FIRST = {170.0f, 4.0f};
constexpr ViewPoint PROMPT_AREA_LAST = {310.0f, 26.0f};

struct Channels {
  int32_t r, g, b;
};

Channels Split(uint16_t pixel) {
  const uint32_t rgb = Rgb(pixel);
  return {static_cast<int32_t>(rgb >> 16), static_cast<int32_t>((rgb >> 8) & 0xFF),
          static_cast<int32_t>(rgb & 0xFF)};
}

int32_t Brightness(uint16_t pixel) {
  const Channels c = Split(pixel);
  return c.r + c.g + c.b;
}

bool IsFelt(uint16_t pixel) {
  const Channels c = Split(pixel);
  return c.g >= c.r + 25 && c.g >= c.b + 15;
}

bool IsHelpBlue(uint16_t pixel) {
  const Channels c = Split(pixel);
  return c.b >= c.r + 20 && c.b >= c.g + 10;
}

// The card back, the chips and the held marker, also under the dimmed backdrop of a dialog.
bool IsRed(uint16_t pixel) {
  const Channels c = Split(pixel);
  return c.r >= 60 && c.r >= c.g + 40 && c.r >= c.b + 40;
}

bool IsPaper(uint16_t pixel) {
  const Channels c = Split(pixel);
  return c.r >= 190 && c.g >= 190 && c.b >= 190;
}

bool IsWhiteText(uint16_t pixel) {
  const Channels c = Split(pixel);
  return c.r >= 200 && c.g >= 200 && c.b >= 200;
}

// The chrome bezel of a button.
bool IsGrey(uint16_t pixel) {
  const Channels c = Split(pixel);
  return c.r >= 80 && std::abs(c.r - c.g) < 24 && std::abs(c.g - c.b) < 24;
}

// Where a sliding card's centre lies along x at animation p.
float SlideX(uint32_t card, float p) {
  const float start = 47.0f + 47.0f * static_cast<float>(card);
  return (CARD_CENTRE[card].x + start) * p - start;
}

bool OnScreenX(float x) { return x >= 0.0f && x < SCREEN_W; }

class GameDrawTest : public LoadedGameTest {
 protected:
  // Loads, touches the help screen away and waits for its slide to end.
  void LoadToTable() {
    ASSERT_EQ(LoadWorld(), RESULT_OK) << TraceText();
    Tap(SCREEN_W / 2.0f, SCREEN_HEIGHT / 2.0f);
    Frames(SLIDE_FRAMES - 2);
    ASSERT_EQ(m_world->m_fHelpSlide, 0.0f);
  }

  // Bets once and deals, then runs the deal and the turn-over into GAME_STATE_HOLD.
  void DealToHold() {
    TapButton(BUTTON_BET);
    TapButton(BUTTON_DEAL);
    FramesUntilStateLeaves(GAME_STATE_DEAL);
    FramesUntilStateLeaves(GAME_STATE_TURN);
    ASSERT_EQ(m_world->m_dwGameState, GAME_STATE_HOLD);
  }

  uint16_t CardPixel(uint32_t card, float dx, float dy = 0.0f) const {
    return Pixel(CARD_CENTRE[card].x + dx, CARD_CENTRE[card].y + dy);
  }

  // The table without cards at each card's shadow spot.
  void KeepFeltUnderShadows() {
    for (uint32_t i = 0; i < HAND_SIZE; i++) m_feltUnderShadow[i] = CardPixel(i, SHADOW_DX);
  }

  bool ShadowShown(uint32_t card) const {
    return Brightness(CardPixel(card, SHADOW_DX)) * 5 < Brightness(m_feltUnderShadow[card]) * 4;
  }

  bool ShadowAbsent(uint32_t card) const {
    return Near(CardPixel(card, SHADOW_DX), Rgb(m_feltUnderShadow[card]), 8);
  }

  // A back with its centre at x along the card's row: its red field on both sides of the
  // centre and nothing red just past its edges, wherever those lie on the screen.
  void ExpectBackAt(uint32_t card, float x) const {
    const float y = CARD_CENTRE[card].y;
    for (const float side : {-1.0f, 1.0f}) {
      const float inside = x + side * BACK_INSIDE;
      const float outside = x + side * PAST_EDGE;
      if (OnScreenX(inside)) {
        EXPECT_TRUE(IsRed(Pixel(inside, y))) << "card " << card << " x " << inside;
      }
      if (OnScreenX(outside)) {
        EXPECT_FALSE(IsRed(Pixel(outside, y))) << "card " << card << " x " << outside;
      }
    }
  }

  // A face lying in its place, not raised.
  void ExpectFaceInPlace(uint32_t card) const {
    EXPECT_TRUE(IsPaper(CardPixel(card, PAPER_DX, PAPER_DY))) << "card " << card;
    EXPECT_TRUE(IsFelt(CardPixel(card, RAISED_EDGE))) << "card " << card;
  }

  // The number of pixels of the landscape box from first to last that pass test.
  int32_t CountInView(ViewPoint first, ViewPoint last, bool (*test)(uint16_t)) const {
    int32_t count = 0;
    for (float x = first.x; x <= last.x; x += 1.0f) {
      for (float y = first.y; y <= last.y; y += 1.0f) count += test(ViewPixel({x, y})) ? 1 : 0;
    }
    return count;
  }

  int32_t CountAround(float cx, float cy, float half, bool (*test)(uint16_t)) const {
    int32_t count = 0;
    for (float x = cx - half; x <= cx + half; x += 1.0f) {
      for (float y = cy - half; y <= cy + half; y += 1.0f) count += test(Pixel(x, y)) ? 1 : 0;
    }
    return count;
  }

  int32_t MeanBrightness(float cx, float cy, float halfWidth, float halfHeight) const {
    int32_t sum = 0;
    int32_t count = 0;
    for (float x = cx - halfWidth; x <= cx + halfWidth; x += 1.0f) {
      for (float y = cy - halfHeight; y <= cy + halfHeight; y += 1.0f) {
        sum += Brightness(Pixel(x, y));
        ++count;
      }
    }
    return sum / count;
  }

  uint16_t m_feltUnderShadow[HAND_SIZE] = {};
};

TEST_F(GameDrawTest, HelpScreenCoversTheTableAfterLoad) {
  ASSERT_EQ(LoadWorld(), RESULT_OK) << TraceText();
  Frame();
  for (const ViewPoint& place : FELT_PLACES) {
    EXPECT_TRUE(IsHelpBlue(ViewPixel(place))) << place.x << ", " << place.y;
  }
  // Its gold title across the top.
  EXPECT_GT(CountInView({160.0f, 14.0f}, {320.0f, 28.0f},
                        [](uint16_t pixel) {
                          const Channels c = Split(pixel);
                          return c.r >= 160 && c.g >= 120 && c.b <= c.g - 40;
                        }),
            100);
}

TEST_F(GameDrawTest, HelpSlidesOutWithASineEasingAfterATouch) {
  ASSERT_EQ(LoadWorld(), RESULT_OK) << TraceText();
  Tap(SCREEN_W / 2.0f, SCREEN_HEIGHT / 2.0f);
  // Either side of the help picture's right edge along the screen's x, a few frames after
  // the touch, on a row clear of texts (a linear slide would lag far behind the edge).
  constexpr float ROW = SCREEN_HEIGHT - 145.0f;
  constexpr float MARGIN = 12.0f;
  int32_t frames = 2;
  for (const int32_t since : {8, 11, 16}) {
    Frames(since - frames);
    frames = since;
    const float edge = SCREEN_W * sinf(PI / 2.0f * m_world->m_fHelpSlide);
    EXPECT_TRUE(IsHelpBlue(Pixel(edge - MARGIN, ROW))) << since << " frames";
    EXPECT_FALSE(IsHelpBlue(Pixel(edge + MARGIN, ROW))) << since << " frames";
  }
  // The last sliver, at the left of the screen, is gone at the end of the slide.
  ASSERT_TRUE(IsHelpBlue(Pixel(MARGIN / 2.0f, ROW)));
  Frames(SLIDE_FRAMES - frames);
  EXPECT_EQ(m_world->m_fHelpSlide, 0.0f);
  EXPECT_FALSE(IsHelpBlue(Pixel(MARGIN / 2.0f, ROW)));
  for (const ViewPoint& place : FELT_PLACES) {
    EXPECT_TRUE(IsFelt(ViewPixel(place))) << place.x << ", " << place.y;
  }
}

TEST_F(GameDrawTest, BetDrawsOneChipPerCreditAndNoCards) {
  LoadToTable();
  for (uint32_t bet = 0; bet <= MAX_BET; bet++) {
    if (bet > 0) TapButton(BUTTON_BET);
    ASSERT_EQ(m_world->m_dwBet, bet);
    for (uint32_t chip = 0; chip < CHIP_COUNT; chip++) {
      const int32_t red = CountAround(CHIP_CENTRE[chip].x, CHIP_CENTRE[chip].y, 4.0f, IsRed);
      if (chip < bet) {
        EXPECT_GE(red, 40) << "bet " << bet << " chip " << chip;
      } else {
        EXPECT_EQ(red, 0) << "bet " << bet << " chip " << chip;
      }
    }
    // The fifth credit deals at once; below it no card is drawn.
    if (bet == MAX_BET) continue;
    for (uint32_t card = 0; card < HAND_SIZE; card++) {
      EXPECT_TRUE(IsFelt(CardPixel(card, PAPER_DX, PAPER_DY))) << "card " << card;
      EXPECT_TRUE(IsFelt(CardPixel(card, BACK_INSIDE))) << "card " << card;
    }
  }
}

TEST_F(GameDrawTest, DealSlidesBacksInAndTurnsThemOver) {
  LoadToTable();
  KeepFeltUnderShadows();
  TapButton(BUTTON_BET);
  TapButton(BUTTON_DEAL);
  // Early in the slide no back has reached its place.
  ASSERT_EQ(m_world->m_dwGameState, GAME_STATE_DEAL);
  for (uint32_t card = 0; card < HAND_SIZE; card++) {
    EXPECT_FALSE(IsRed(CardPixel(card, -BACK_INSIDE))) << "card " << card;
    EXPECT_FALSE(IsRed(CardPixel(card, BACK_INSIDE))) << "card " << card;
  }
  for (const int32_t frames : {0, 8, 12}) {
    Frames(frames);
    ASSERT_EQ(m_world->m_dwGameState, GAME_STATE_DEAL);
    for (uint32_t card = 0; card < HAND_SIZE; card++) {
      ExpectBackAt(card, SlideX(card, m_world->m_fAnimation));
    }
  }
  FramesUntilStateLeaves(GAME_STATE_DEAL);
  ASSERT_EQ(m_world->m_dwGameState, GAME_STATE_TURN);
  // The back turns edge-on, then the face turns in over its shadow.
  Frames(10);
  ASSERT_LT(m_world->m_fAnimation, 0.5f);
  for (uint32_t card = 0; card < HAND_SIZE; card++) {
    EXPECT_TRUE(IsRed(CardPixel(card, BACK_INSIDE))) << "card " << card;
  }
  Frames(20);
  ASSERT_EQ(m_world->m_dwGameState, GAME_STATE_TURN);
  ASSERT_GT(m_world->m_fAnimation, 0.8f);
  for (uint32_t card = 0; card < HAND_SIZE; card++) {
    EXPECT_TRUE(IsPaper(CardPixel(card, PAPER_DX, PAPER_DY))) << "card " << card;
    EXPECT_TRUE(ShadowShown(card)) << "card " << card;
  }
  FramesUntilStateLeaves(GAME_STATE_TURN);
  ASSERT_EQ(m_world->m_dwGameState, GAME_STATE_HOLD);
  for (uint32_t card = 0; card < HAND_SIZE; card++) ExpectFaceInPlace(card);
}

TEST_F(GameDrawTest, HeldCardsAreRaisedWithTheirMarkerOthersLieOnTheirShadow) {
  LoadToTable();
  KeepFeltUnderShadows();
  DealToHold();
  TapCard(1);
  TapCard(3);
  for (uint32_t card = 0; card < HAND_SIZE; card++) {
    const bool held = card == 1 || card == 3;
    ASSERT_EQ(m_world->m_tabCard[card].m_bHold, held ? 1 : 0);
    const uint16_t marker = CardPixel(card, MARKER_DX, MARKER_DY);
    const uint16_t edge = CardPixel(card, RAISED_EDGE);
    if (held) {
      EXPECT_TRUE(IsRed(marker)) << "card " << card;
      EXPECT_TRUE(IsPaper(edge)) << "card " << card;
      EXPECT_TRUE(ShadowAbsent(card)) << "card " << card;
    } else {
      EXPECT_TRUE(IsPaper(marker)) << "card " << card;
      EXPECT_TRUE(IsFelt(edge)) << "card " << card;
      EXPECT_TRUE(ShadowShown(card)) << "card " << card;
    }
  }
}

TEST_F(GameDrawTest, DrawSlidesDiscardsOutAndShowsTheResult) {
  LoadToTable();
  KeepFeltUnderShadows();
  DealToHold();
  TapCard(1);
  TapCard(3);
  TapButton(BUTTON_DEAL);
  for (const int32_t frames : {0, 10}) {
    Frames(frames);
    ASSERT_EQ(m_world->m_dwGameState, GAME_STATE_DISCARD);
    for (const uint32_t card : {0u, 2u, 4u})
      ExpectBackAt(card, SlideX(card, m_world->m_fAnimation));
    for (const uint32_t card : {1u, 3u}) ExpectFaceInPlace(card);
  }
  FramesUntilStateLeaves(GAME_STATE_DISCARD);
  FramesUntilStateLeaves(GAME_STATE_DEAL);
  // The second turn-over casts no shadow.
  Frames(30);
  ASSERT_EQ(m_world->m_dwGameState, GAME_STATE_TURN);
  for (uint32_t card = 0; card < HAND_SIZE; card++) {
    EXPECT_TRUE(ShadowAbsent(card)) << "card " << card;
  }
  FramesUntilStateLeaves(GAME_STATE_TURN);
  ASSERT_EQ(m_world->m_dwGameState, GAME_STATE_RESULT);
  for (uint32_t card = 0; card < HAND_SIZE; card++) {
    ExpectFaceInPlace(card);
    EXPECT_TRUE(IsPaper(CardPixel(card, MARKER_DX, MARKER_DY))) << "card " << card;
    EXPECT_TRUE(ShadowAbsent(card)) << "card " << card;
  }
  // The win line shows only for a win.
  for (const uint32_t win : {0u, 1u, 25u, 0u}) {
    m_world->m_dwWin = win;
    Frame();
    const int32_t text = CountInView(WIN_AREA_FIRST, WIN_AREA_LAST, IsWhiteText);
    if (win == 0) {
      EXPECT_EQ(text, 0);
    } else {
      EXPECT_GE(text, 30) << "win " << win;
    }
  }
}

TEST_F(GameDrawTest, DisabledButtonsAreDimmedEnabledOnesPulse) {
  LoadToTable();
  // Each button's brightness about its centre, and whether it is enabled, in four states.
  struct Shot {
    const char* name;
    uint8_t enabled[BUTTON_COUNT];
    int32_t brightness[BUTTON_COUNT];
  };
  Shot shots[] = {{"no bet", {1, 1, 0, 0, 1}, {}},
                  {"bet", {1, 1, 1, 0, 1}, {}},
                  {"hold", {0, 0, 1, 0, 1}, {}},
                  {"result", {0, 0, 0, 1, 1}, {}}};
  const auto shoot = [this](Shot& shot) {
    for (uint32_t i = 0; i < BUTTON_COUNT; i++) {
      ASSERT_EQ(m_world->m_tabButton[i].m_bEnable, shot.enabled[i]) << shot.name << " " << i;
      shot.brightness[i] = MeanBrightness(BUTTON_CENTRE[i].x, BUTTON_CENTRE[i].y, 5.0f, 5.0f);
    }
  };
  shoot(shots[0]);
  TapButton(BUTTON_BET);
  shoot(shots[1]);
  TapButton(BUTTON_DEAL);
  FramesUntilStateLeaves(GAME_STATE_DEAL);
  FramesUntilStateLeaves(GAME_STATE_TURN);
  shoot(shots[2]);
  // Every card held: the draw evaluates the hand at once.
  for (uint32_t card = 0; card < HAND_SIZE; card++) TapCard(card);
  TapButton(BUTTON_DEAL);
  ASSERT_EQ(m_world->m_dwGameState, GAME_STATE_RESULT);
  shoot(shots[3]);
  for (uint32_t i = 0; i < BUTTON_COUNT; i++) {
    for (const Shot& on : shots) {
      for (const Shot& off : shots) {
        if (!on.enabled[i] || off.enabled[i]) continue;
        EXPECT_LT(off.brightness[i] * 2, on.brightness[i])
            << "button " << i << " " << off.name << " against " << on.name;
      }
    }
  }

  // Over one period of the pulse the Help button grows past and shrinks below its size along
  // each axis; the disabled Bet button stays at 0.9 of it.
  const GAME_POINT AXES[] = {{1.0f, 0.0f}, {0.0f, 1.0f}};
  const auto along = [this](uint8_t button, const GAME_POINT& axis, float distance) {
    return Pixel(BUTTON_CENTRE[button].x + axis.x * distance,
                 BUTTON_CENTRE[button].y + axis.y * distance);
  };
  for (const GAME_POINT& axis : AXES) {
    const uint16_t still = along(BUTTON_BET, axis, BEZEL_NARROW);
    EXPECT_TRUE(IsFelt(still));
    bool grown = false;
    bool shrunk = false;
    for (int32_t frame = 0; frame < PULSE_FRAMES; frame++) {
      Frame();
      grown = grown || IsGrey(along(BUTTON_HELP, axis, BEZEL_WIDE));
      shrunk = shrunk || IsFelt(along(BUTTON_HELP, axis, BEZEL_NARROW));
      EXPECT_EQ(along(BUTTON_BET, axis, BEZEL_NARROW), still) << "frame " << frame;
    }
    EXPECT_TRUE(grown) << "axis " << axis.x << ", " << axis.y;
    EXPECT_TRUE(shrunk) << "axis " << axis.x << ", " << axis.y;
  }
}

TEST_F(GameDrawTest, ChosenFlagIsPlainTheOthersDimmed) {
  LoadToTable();
  const auto shine = [this](uint32_t flag) {
    return MeanBrightness(FLAG_CENTRE[flag].x, FLAG_CENTRE[flag].y, FLAG_HALF_WIDTH - 2.0f,
                          FLAG_HALF_HEIGHT - 2.0f);
  };
  // The brightness of every flag with each language chosen: English first, then by a tap
  // on its flag, seen on the frame after the press.
  int32_t seen[LANGUAGE_COUNT][LANGUAGE_COUNT] = {};
  ASSERT_EQ(m_world->m_bLanguage, LANGUAGE_EN);
  for (uint32_t flag = 0; flag < LANGUAGE_COUNT; flag++) seen[LANGUAGE_EN][flag] = shine(flag);
  for (uint8_t language = 0; language < LANGUAGE_COUNT; language++) {
    if (language == LANGUAGE_EN) continue;
    Touch(OS_MESSAGE_MOUSE_DOWN, FLAG_CENTRE[language].x, FLAG_CENTRE[language].y);
    Frame();
    ASSERT_EQ(m_world->m_bLanguage, language);
    for (uint32_t flag = 0; flag < LANGUAGE_COUNT; flag++) seen[language][flag] = shine(flag);
    Touch(OS_MESSAGE_MOUSE_UP, FLAG_CENTRE[language].x, FLAG_CENTRE[language].y);
    Frame();
  }
  for (uint32_t flag = 0; flag < LANGUAGE_COUNT; flag++) {
    for (uint32_t chosen = 0; chosen < LANGUAGE_COUNT; chosen++) {
      if (chosen == flag) continue;
      EXPECT_GT(seen[flag][flag], 2 * seen[chosen][flag])
          << "flag " << flag << " with language " << chosen;
    }
  }
}

TEST_F(GameDrawTest, OpenDialogShowsOnlyItsBoxOverTheCapturedTable) {
  LoadToTable();
  TapButton(BUTTON_BET);
  TapButton(BUTTON_DEAL);
  Frames(8);
  const float backX = SlideX(0, m_world->m_fAnimation) + BACK_INSIDE;
  const float backY = CARD_CENTRE[0].y;
  // The new-game corner opens the question mid-deal; the fade-in ends within 20 frames.
  Tap(300.0f, 100.0f);
  ASSERT_TRUE(m_world->m_bDialogShown);
  Frames(20);
  // The strips of the screen beside the box: the first card, the chips, the last card.
  const auto strips = [this]() {
    std::vector<uint16_t> pixels;
    for (float y = 0.0f; y < SCREEN_HEIGHT; y += 1.0f) {
      if (y >= 70.0f && y < 410.0f) continue;
      for (float x = 0.0f; x < SCREEN_W; x += 1.0f) pixels.push_back(Pixel(x, y));
    }
    return pixels;
  };
  const std::vector<uint16_t> shown = strips();
  EXPECT_TRUE(IsRed(Pixel(backX, backY)));
  // No cards, no chips and other numbers: none of it shows while the box is open.
  m_world->m_dwGameState = GAME_STATE_BET;
  m_world->m_dwBet = 0;
  m_world->m_dwCredits = 7;
  Frames(3);
  EXPECT_TRUE(m_world->m_bDialogShown);
  EXPECT_TRUE(strips() == shown);
  AnswerDialog(1);
  ASSERT_FALSE(m_world->m_bDialogShown);
  Frame();
  EXPECT_FALSE(IsRed(Pixel(backX, backY)));
  EXPECT_EQ(CountAround(CHIP_CENTRE[0].x, CHIP_CENTRE[0].y, 4.0f, IsRed), 0);
}

// The last credit lost, with every card held or after a draw: the game-over box fades in over
// the hand that lost as the result shows it (its rank, no held markers, the cards in place,
// New hand lit and Deal dimmed), not over the frame shown before.
TEST_F(GameDrawTest, GameOverBoxFadesInOverTheHandThatLost) {
  const struct {
    const char* name;
    std::vector<uint32_t> holds;
  } cases[] = {{"every card held", {0, 1, 2, 3, 4}}, {"the last card drawn", {0, 1, 2, 3}}};
  // Whatever replaces the king, no hand pays.
  const char* const hand = "2C 4D 7H 9S KC";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UnloadWorld();
    Prepare(BuiltPackage());
    LoadToTable();
    m_world->m_dwCredits = 1;
    DealToHold();
    ASSERT_EQ(m_world->m_dwCredits, 0u);
    SetHand(m_world->m_tabCard, hand);
    memset(m_world->m_tabCardUsed, 0, sizeof(m_world->m_tabCardUsed));
    for (const CARD_ITEM& card : m_world->m_tabCard) {
      m_world->m_tabCardUsed[CardIndex(card.m_bValue, card.m_bSuit)] = 1;
    }
    for (uint32_t card : c.holds) TapCard(card);
    TapButton(BUTTON_DEAL);
    for (int i = 0; i < 200 && m_world->m_dwGameState != GAME_STATE_GAME_OVER; i++) Frame();
    ASSERT_EQ(m_world->m_dwGameState, GAME_STATE_GAME_OVER);
    ASSERT_EQ(m_world->m_dwDialog, DIALOG_GAME_OVER);
    Frames(20);

    // The rank's text, dimmed with the backdrop.
    EXPECT_GE(CountInView(PROMPT_AREA_FIRST, PROMPT_AREA_LAST,
                          [](uint16_t pixel) {
                            const Channels c = Split(pixel);
                            return c.r >= 90 && c.g >= 90 && c.b >= 90;
                          }),
              30);
    // The first and the last card lie beside the box.
    for (const uint32_t card : {0u, 4u}) {
      EXPECT_FALSE(IsRed(CardPixel(card, MARKER_DX, MARKER_DY))) << "card " << card;
      EXPECT_TRUE(IsFelt(CardPixel(card, RAISED_EDGE))) << "card " << card;
    }
    const auto shine = [this](uint8_t button) {
      return MeanBrightness(BUTTON_CENTRE[button].x, BUTTON_CENTRE[button].y, 5.0f, 5.0f);
    };
    EXPECT_GT(shine(BUTTON_NEWHAND), 2 * shine(BUTTON_DEAL));
  }
}

}  // namespace
