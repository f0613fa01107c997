// Touches on the loaded game: the hit areas of the buttons, cards, new-game corner and flags,
// and how the touch messages become presses.

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <iterator>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/GameLayout.h"
#include "tests/game/CardNotation.h"
#include "tests/game/LoadedGameFixture.h"
#include "tests/game/LoseEveryCredit.h"

namespace {

// No card index equals -1, so in the hold table this value marks a press that must miss all cards.
constexpr int32_t NONE = -1;
// A spot that hits no button, card, flag or corner. Tests use it to dismiss the help, to drag a
// finger away and to lift one without touching anything.
constexpr GAME_POINT NOWHERE = {20.0f, 240.0f};
constexpr GAME_POINT CORNER = {300.0f, 100.0f};
// Points with these coordinates go through Send, since the int32_t parameters of Press cannot
// carry them.
constexpr float NA_N = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

// Every member the rules change.
std::string RulesText(const CBrivantaWorld& w) {
  // Tests compare two of these texts to prove that nothing changed, so a member left out here can
  // change without a test noticing. Hexfloat writes a float exactly, where the default six digits
  // would hide a small change. The int{} casts make the uint8_t members print as numbers and not
  // as characters.
  std::ostringstream out;
  out << std::hexfloat << "state " << w.m_dwGameState << " dialog " << w.m_dwDialog << '/'
      << int{w.m_bDialogShown} << " help " << int{w.m_bHelpShown} << " language "
      << int{w.m_bLanguage} << " credits " << w.m_dwCredits << " bet " << w.m_dwBet << " win "
      << w.m_dwWin << " fresh " << int{w.m_bFreshGame} << " first " << int{w.m_bFirstDeal}
      << " message " << int{w.m_bMessage} << " animation " << w.m_fAnimation << " buttons";
  // The enable flag is the one part of a button that is written; moving a button does not show in
  // the text.
  for (const BUTTON_ITEM& button : w.m_tabButton) out << ' ' << int{button.m_bEnable};
  out << " cards";
  for (const CARD_ITEM& card : w.m_tabCard) {
    out << ' ' << int{card.m_bValue} << '/' << int{card.m_bSuit} << '/' << int{card.m_bHold} << '/'
        << card.m_fTilt;
  }
  out << " chips";
  for (const CHIPS_ITEM& chip : w.m_tabChips) out << ' ' << chip.m_fAngle;
  out << " used ";
  for (uint8_t used : w.m_tabCardUsed) out << int{used};
  return out.str();
}

// One touch point of a message. The id is 16 bits wide so that tests can also send identifiers
// above 255.
struct Finger {
  uint16_t id;
  float x, y;
};

// A distance in pixels from the centre of a button or flag, and whether a press there has to act.
struct Offset {
  int32_t dx, dy;
  bool hit;
};

// Loads the game for each test and gives two ways to touch it. Press calls OnMouseDown directly
// and tests the hit areas; Send goes through IncomingOSMessage, where fingers are tracked and
// coordinates converted. Tests call EnterState first to get a known game, then touch, then compare
// single members or the whole RulesText.
class GameInput : public LoadedGameTest {
 protected:
  // The world has to be loaded before HideHelp may use it. A failed assertion here makes
  // googletest skip the test body.
  void SetUp() override {
    LoadedGameTest::SetUp();
    ASSERT_EQ(LoadWorld(), RESULT_OK) << TraceText();
    HideHelp();
  }

  // The result is RESULT_OK when something took the press and RESULT_FAILED when nothing did. A
  // press that merely hides the help also returns RESULT_FAILED.
  int32_t Press(int32_t x, int32_t y) { return m_world->OnMouseDown(x, y, 0); }
  int32_t Press(GAME_POINT p) {
    return Press(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
  }

  // Needs every dialog closed: an open one swallows the press, the help stays and the assertion
  // fails. With no help shown, no press is made.
  void HideHelp() {
    if (m_world->m_bHelpShown) Press(NOWHERE);
    ASSERT_EQ(m_world->m_bHelpShown, 0);
  }

  // A new game brought to state by the rules; the help hidden, no dialog.
  void EnterState(uint32_t state) {
    // Cases call this one after the other on the same world, so a dialog left by the last case is
    // closed by hand. Otherwise it would swallow the press in HideHelp.
    CBrivantaWorld& w = *m_world;
    w.m_dwDialog = DIALOG_NONE;
    w.m_bDialogShown = 0;
    w.InitGameState(true);
    // The way to the result is the longest: bet, deal, turn, hold, discard, deal, turn. That is
    // seven steps when each animation ends in one call. The limit of ten turns a state that is not
    // reached into a failed assertion and not an endless loop. Asking for the deal or turn state
    // stops at the first deal, before the hold.
    for (int i = 0; i < 10 && w.m_dwGameState != state; ++i) {
      if (w.m_dwGameState == GAME_STATE_BET) {
        // Betting the maximum also starts the deal, so a later state is reached with m_dwBet at
        // MAX_BET. DisabledButtonsAreNotHit counts on that value.
        w.DoGameButton(BUTTON_BETMAX);
      } else if (w.m_dwGameState == GAME_STATE_HOLD) {
        // Draws with no card held.
        w.DoGameButton(BUTTON_DEAL);
      } else {
        w.AnimateGameState(1.0f);
      }
    }
    // A failed assertion leaves just this helper, not the test, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(w.m_dwGameState, state);
    HideHelp();
  }

  // Ends with a dialog open, so a press that follows is ignored until EnterState closes it.
  void EnterGameOver() {
    EnterState(GAME_STATE_BET);
    LoseEveryCredit(*m_world);
  }

  // Expects a press at (x, y) to change nothing.
  void ExpectIgnored(int32_t x, int32_t y) {
    // The result alone would not do, since a press that hides the help returns RESULT_FAILED too.
    // The text taken before and after shows such a change.
    const std::string before = RulesText(*m_world);
    EXPECT_EQ(Press(x, y), RESULT_FAILED) << x << ", " << y;
    EXPECT_EQ(RulesText(*m_world), before) << x << ", " << y;
  }

  void Send(uint16_t type, const std::vector<Finger>& fingers) {
    SendCount(type, fingers, static_cast<uint16_t>(fingers.size()));
  }

  // A message with the fingers in its first points and count as its point count.
  void SendCount(uint16_t type, const std::vector<Finger>& fingers, uint16_t count) {
    // Points that no finger fills stay zero. The message also carries the first finger in m_fX and
    // m_fY, besides the point arrays.
    OS_MESSAGE message = {};
    message.m_wType = type;
    message.m_wPointCount = count;
    if (!fingers.empty()) {
      message.m_fX = fingers[0].x;
      message.m_fY = fingers[0].y;
    }
    // Fingers beyond the arrays are dropped here, while the count is sent as given. A test can so
    // announce more points than the message holds.
    for (size_t i = 0; i < fingers.size() && i < OS_MESSAGE_MAX_POINTS; ++i) {
      message.m_wPointID[i] = fingers[i].id;
      message.m_fPointX[i] = fingers[i].x;
      message.m_fPointY[i] = fingers[i].y;
    }
    // RESULT_OK is expected for any message, also for an unknown type, a negative count or a point
    // that is not finite.
    EXPECT_EQ(m_world->IncomingOSMessage(&message), RESULT_OK);
  }

  void Release(uint16_t id) { Send(OS_MESSAGE_MOUSE_UP, {{id, NOWHERE.x, NOWHERE.y}}); }

  Finger OnBet(uint16_t id) const {
    return {id, BUTTON_CENTRE[BUTTON_BET].x, BUTTON_CENTRE[BUTTON_BET].y};
  }

  // Each accepted press on the bet button adds 1 and EnterState(GAME_STATE_BET) starts at 0, so
  // the bet serves as a counter of presses.
  uint32_t Bet() const { return m_world->m_dwBet; }
};

// The limit lies just under 28 pixels and is round. The diagonal (19, 20) gives 361 + 400 = 761,
// below 28 * 28 = 784, and hits; (20, 20) gives 800 and misses, though a square box of 27 would
// take it.
TEST_F(GameInput, EnabledButtonsAreHitWithinTheirRadius) {
  struct Case {
    uint8_t button;
    uint32_t state;
    bool (*acted)(const CBrivantaWorld&);
  };
  // Each button is paired with a state that enables it and with a sign of its own action, because
  // RESULT_OK does not tell which button was hit.
  const Case CASES[] = {
      {BUTTON_BET, GAME_STATE_BET, [](const CBrivantaWorld& w) { return w.m_dwBet == 1; }},
      {BUTTON_BETMAX, GAME_STATE_BET,
       [](const CBrivantaWorld& w) { return w.m_dwGameState == GAME_STATE_DEAL; }},
      {BUTTON_DEAL, GAME_STATE_HOLD,
       [](const CBrivantaWorld& w) { return w.m_dwGameState == GAME_STATE_DISCARD; }},
      {BUTTON_NEWHAND, GAME_STATE_RESULT,
       [](const CBrivantaWorld& w) { return w.m_dwGameState == GAME_STATE_BET; }},
      {BUTTON_HELP, GAME_STATE_HOLD, [](const CBrivantaWorld& w) { return w.m_bHelpShown == 1; }},
  };
  // 27 pixels away along the axes, and just inside and outside along a diagonal.
  const Offset OFFSETS[] = {{27, 0, true},  {28, 0, false},  {-27, 0, true},   {-28, 0, false},
                             {0, 27, true},  {0, 28, false},  {0, -27, true},   {0, -28, false},
                             {19, 20, true}, {20, 20, false}, {-20, -19, true}, {-20, -20, false}};
  for (const Case& c : CASES) {
    for (const Offset& o : OFFSETS) {
      // A hit changes the game, for example from bet to deal, so each offset needs a fresh state.
      ASSERT_NO_FATAL_FAILURE(EnterState(c.state));
      const int32_t x = static_cast<int32_t>(BUTTON_CENTRE[c.button].x) + o.dx;
      const int32_t y = static_cast<int32_t>(BUTTON_CENTRE[c.button].y) + o.dy;
      SCOPED_TRACE(testing::Message() << "button " << int{c.button} << " at " << x << ", " << y);
      if (o.hit) {
        EXPECT_EQ(Press(x, y), RESULT_OK);
        EXPECT_TRUE(c.acted(*m_world)) << RulesText(*m_world);
      } else {
        ExpectIgnored(x, y);
      }
    }
  }
}

TEST_F(GameInput, DisabledButtonsAreNotHit) {
  struct Case {
    uint32_t state;
    std::vector<uint8_t> disabled;
  };
  const Case CASES[] = {
      {GAME_STATE_BET, {BUTTON_DEAL, BUTTON_NEWHAND}},
      {GAME_STATE_DEAL, {BUTTON_BET, BUTTON_BETMAX, BUTTON_DEAL, BUTTON_NEWHAND}},
      {GAME_STATE_TURN, {BUTTON_BET, BUTTON_BETMAX, BUTTON_DEAL, BUTTON_NEWHAND}},
      {GAME_STATE_HOLD, {BUTTON_BET, BUTTON_BETMAX, BUTTON_NEWHAND}},
      {GAME_STATE_DISCARD, {BUTTON_BET, BUTTON_BETMAX, BUTTON_DEAL, BUTTON_NEWHAND}},
      {GAME_STATE_RESULT, {BUTTON_BET, BUTTON_BETMAX, BUTTON_DEAL}},
  };
  for (const Case& c : CASES) {
    ASSERT_NO_FATAL_FAILURE(EnterState(c.state));
    // Ignored presses leave the state as it was, so one EnterState serves the whole list.
    for (uint8_t button : c.disabled) {
      SCOPED_TRACE(testing::Message() << "state " << c.state << " button " << int{button});
      ExpectIgnored(static_cast<int32_t>(BUTTON_CENTRE[button].x),
                    static_cast<int32_t>(BUTTON_CENTRE[button].y));
    }
  }
  // Laid over a card, a disabled button lets the card take the press.
  ASSERT_NO_FATAL_FAILURE(EnterState(GAME_STATE_HOLD));
  // Moves the button's centre onto the third card, so that both lie under the same press.
  BUTTON_ITEM& bet = m_world->m_tabButton[BUTTON_BET];
  bet.m_vPosition = VECTOR3D(CARD_CENTRE[2].x, CARD_CENTRE[2].y, 0.0f);
  EXPECT_EQ(Press(CARD_CENTRE[2]), RESULT_OK);
  EXPECT_EQ(m_world->m_tabCard[2].m_bHold, 1);
  // Still the maximum that EnterState bet, so the button did not act along with the card.
  EXPECT_EQ(m_world->m_dwBet, MAX_BET);
}

TEST_F(GameInput, CardsToggleTheirHoldInsideTheirBoxes) {
  struct Case {
    uint32_t card;
    int32_t dx, dy;
    int32_t toggled;  // the card whose hold flips, or NONE
  };
  // A box reaches 46 pixels to each side and 48 up and down, limits included. The side edges are
  // tested at the outer ends of the row, cards 0 and 4, because 47 pixels right of card 0 is
  // already inside card 1.
  std::vector<Case> cases = {
      {0, 0, -46, 0},
      {0, 0, -47, NONE},
      {4, 0, 46, 4},
      {4, 0, 47, NONE},
      // Card 1's box overlaps card 0's; card 0 is tried first.
      {0, 0, 46, 0},
      {0, 0, 47, 1},
  };
  for (uint32_t card = 0; card < HAND_SIZE; ++card) {
    const int32_t i = static_cast<int32_t>(card);
    cases.push_back({card, 48, 0, i});
    cases.push_back({card, 49, 0, NONE});
    cases.push_back({card, -48, 0, i});
    cases.push_back({card, -49, 0, NONE});
  }
  // Entered once for all cases: a miss changes nothing and a hit is pressed twice, so each case
  // starts with no card held.
  ASSERT_NO_FATAL_FAILURE(EnterState(GAME_STATE_HOLD));
  for (const Case& c : cases) {
    const int32_t x = static_cast<int32_t>(CARD_CENTRE[c.card].x) + c.dx;
    const int32_t y = static_cast<int32_t>(CARD_CENTRE[c.card].y) + c.dy;
    SCOPED_TRACE(testing::Message() << "card " << c.card << " at " << x << ", " << y);
    if (c.toggled == NONE) {
      ExpectIgnored(x, y);
      continue;
    }
    // On, then off again.
    for (uint8_t hold : {1, 0}) {
      EXPECT_EQ(Press(x, y), RESULT_OK);
      for (uint32_t i = 0; i < HAND_SIZE; ++i) {
        // With toggled 1 the holds must read 0 1 0 0 0 after the first press and all 0 after the
        // second, so a press that flips a neighbour fails as well.
        EXPECT_EQ(m_world->m_tabCard[i].m_bHold, static_cast<int32_t>(i) == c.toggled ? hold : 0)
            << i;
      }
    }
  }
}

TEST_F(GameInput, CardsAreNotHitOutsideTheHoldState) {
  for (uint32_t state :
       {GAME_STATE_BET, GAME_STATE_DEAL, GAME_STATE_TURN, GAME_STATE_DISCARD, GAME_STATE_RESULT}) {
    ASSERT_NO_FATAL_FAILURE(EnterState(state));
    for (const GAME_POINT& centre : CARD_CENTRE) {
      SCOPED_TRACE(testing::Message() << "state " << state);
      ExpectIgnored(static_cast<int32_t>(centre.x), static_cast<int32_t>(centre.y));
    }
  }
}

TEST_F(GameInput, TheCornerOpensTheNewGameQuestionInEveryState) {
  struct Point {
    int32_t x, y;
    bool opens;
  };
  // The area starts at x 293 and ends at y 109, both included: one pixel further left or down
  // misses. The last point is the far corner of the screen.
  const Point POINTS[] = {{293, 109, true}, {292, 109, false}, {293, 110, false}, {319, 0, true}};
  for (uint32_t state : {GAME_STATE_BET, GAME_STATE_DEAL, GAME_STATE_TURN, GAME_STATE_HOLD,
                         GAME_STATE_DISCARD, GAME_STATE_RESULT}) {
    for (const Point& p : POINTS) {
      // The point before may have left the question open. EnterState closes it without an answer.
      ASSERT_NO_FATAL_FAILURE(EnterState(state));
      SCOPED_TRACE(testing::Message() << "state " << state << " at " << p.x << ", " << p.y);
      if (!p.opens) {
        ExpectIgnored(p.x, p.y);
        continue;
      }
      const uint32_t credits = m_world->m_dwCredits;
      EXPECT_EQ(Press(p.x, p.y), RESULT_OK);
      EXPECT_EQ(m_world->m_dwDialog, DIALOG_NEW_GAME);
      EXPECT_EQ(m_world->m_bDialogShown, 1);
      // Only the answer acts.
      EXPECT_EQ(m_world->m_dwGameState, state);
      EXPECT_EQ(m_world->m_dwCredits, credits);
    }
  }
}

TEST_F(GameInput, FlagsSetTheLanguageInsideTheirBoxes) {
  // The box reaches 9 pixels to each side and 18 up and down, limits included.
  const Offset OFFSETS[] = {{0, 0, true},    {-9, 0, true},  {-10, 0, false},
                             {9, 0, true},    {10, 0, false}, {0, -18, true},
                             {0, -19, false}, {0, 18, true},  {0, 19, false}};
  for (uint8_t flag = 0; flag < LANGUAGE_COUNT; ++flag) {
    for (const Offset& o : OFFSETS) {
      const int32_t x = static_cast<int32_t>(FLAG_CENTRE[flag].x) + o.dx;
      const int32_t y = static_cast<int32_t>(FLAG_CENTRE[flag].y) + o.dy;
      SCOPED_TRACE(testing::Message() << "flag " << int{flag} << " at " << x << ", " << y);
      // Starts from a different language, so that a hit shows as a change. The last flag wraps
      // round to language 0.
      m_world->m_bLanguage = static_cast<uint8_t>((flag + 1) % LANGUAGE_COUNT);
      if (o.hit) {
        EXPECT_EQ(Press(x, y), RESULT_OK);
        EXPECT_EQ(m_world->m_bLanguage, flag);
      } else {
        ExpectIgnored(x, y);
      }
    }
  }
  m_world->m_bLanguage = LANGUAGE_EN;
  // The points above move along with FLAG_CENTRE. This one is written out, so it also checks where
  // the German flag lies on the screen.
  Press(308, 220);
  EXPECT_EQ(m_world->m_bLanguage, LANGUAGE_DE);
}

TEST_F(GameInput, NoRuleChangesWhileADialogIsOpen) {
  std::vector<GAME_POINT> targets(std::begin(BUTTON_CENTRE), std::end(BUTTON_CENTRE));
  targets.insert(targets.end(), std::begin(CARD_CENTRE), std::end(CARD_CENTRE));
  targets.insert(targets.end(), std::begin(FLAG_CENTRE), std::end(FLAG_CENTRE));
  targets.push_back(CORNER);
  targets.push_back(NOWHERE);
  const std::function<void()> kOpen[] = {
      [this] {
        EnterState(GAME_STATE_HOLD);
        Press(CORNER);
      },
      [this] { EnterGameOver(); },
      // A box over the help screen, as the restore question opens.
      [this] {
        EnterState(GAME_STATE_BET);
        Press(CORNER);
        // Set directly, since a press on the help button would be ignored under the open box.
        // RulesText holds this flag too, so the presses that follow must not hide the help either.
        m_world->m_bHelpShown = 1;
      },
  };
  for (const std::function<void()>& open : kOpen) {
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_EQ(m_world->m_bDialogShown, 1);
    for (const GAME_POINT& target : targets) {
      SCOPED_TRACE(testing::Message() << "dialog " << m_world->m_dwDialog);
      ExpectIgnored(static_cast<int32_t>(target.x), static_cast<int32_t>(target.y));
    }
  }
}

TEST_F(GameInput, TheFirstPressOnlyHidesTheHelpScreen) {
  struct Case {
    uint32_t state;
    GAME_POINT target;
  };
  const Case CASES[] = {
      {GAME_STATE_BET, BUTTON_CENTRE[BUTTON_BETMAX]},
      {GAME_STATE_HOLD, BUTTON_CENTRE[BUTTON_DEAL]},
      {GAME_STATE_HOLD, CARD_CENTRE[2]},
      {GAME_STATE_BET, CORNER},
      {GAME_STATE_BET, FLAG_CENTRE[LANGUAGE_DE]},
  };
  for (const Case& c : CASES) {
    ASSERT_NO_FATAL_FAILURE(EnterState(c.state));
    SCOPED_TRACE(testing::Message()
                 << "state " << c.state << " at " << c.target.x << ", " << c.target.y);
    ASSERT_EQ(Press(BUTTON_CENTRE[BUTTON_HELP]), RESULT_OK);
    ASSERT_EQ(m_world->m_bHelpShown, 1);
    const std::string before = RulesText(*m_world);
    EXPECT_EQ(Press(c.target), RESULT_FAILED);
    EXPECT_EQ(m_world->m_bHelpShown, 0);
    // The earlier text was taken with the help shown. Putting the flag back for the comparison
    // leaves any other change as the sole difference; it is cleared again before the next press.
    m_world->m_bHelpShown = 1;
    EXPECT_EQ(RulesText(*m_world), before);
    m_world->m_bHelpShown = 0;
    // The next press acts.
    EXPECT_EQ(Press(c.target), RESULT_OK);
  }
}

TEST_F(GameInput, AFingerPressesOnceUntilItIsLifted) {
  struct Step {
    uint16_t type;
    std::vector<Finger> fingers;
    uint32_t bet;  // after the step
  };
  // Carries id 0, so it is the finger of OnBet(0) dragged off the button and not a new one.
  const Finger AWAY = {0, NOWHERE.x, NOWHERE.y};
  // The rule behind the numbers: a down message presses even if its finger is already marked down,
  // while a move presses only if its finger is not. A lift clears the mark and presses nothing.
  const std::vector<Step> SCENARIOS[] = {
      // Press, drag off and back, lift, press again.
      {{OS_MESSAGE_MOUSE_DOWN, {OnBet(0)}, 1},
       {OS_MESSAGE_MOUSE_MOVE, {OnBet(0)}, 1},
       {OS_MESSAGE_MOUSE_MOVE, {AWAY}, 1},
       {OS_MESSAGE_MOUSE_MOVE, {OnBet(0)}, 1},
       {OS_MESSAGE_MOUSE_UP, {OnBet(0)}, 1},
       {OS_MESSAGE_MOUSE_DOWN, {OnBet(0)}, 2}},
      // First seen moving.
      {{OS_MESSAGE_MOUSE_MOVE, {OnBet(3)}, 1},
       {OS_MESSAGE_MOUSE_MOVE, {OnBet(3)}, 1},
       {OS_MESSAGE_MOUSE_UP, {OnBet(3)}, 1},
       {OS_MESSAGE_MOUSE_MOVE, {OnBet(3)}, 2}},
      // A second finger while the first stays down.
      {{OS_MESSAGE_MOUSE_DOWN, {OnBet(0)}, 1},
       {OS_MESSAGE_MOUSE_DOWN, {OnBet(1)}, 2},
       {OS_MESSAGE_MOUSE_MOVE, {OnBet(0), OnBet(1)}, 2},
       {OS_MESSAGE_MOUSE_UP, {OnBet(1)}, 2},
       {OS_MESSAGE_MOUSE_MOVE, {OnBet(0), OnBet(1)}, 3}},
      // Its release was lost.
      {{OS_MESSAGE_MOUSE_DOWN, {OnBet(0)}, 1}, {OS_MESSAGE_MOUSE_DOWN, {OnBet(0)}, 2}},
      // Released at no finite point: a release needs none.
      {{OS_MESSAGE_MOUSE_DOWN, {OnBet(0)}, 1},
       {OS_MESSAGE_MOUSE_UP, {{0, NA_N, INF}}, 1},
       {OS_MESSAGE_MOUSE_MOVE, {OnBet(0)}, 2}},
      // No such event: the finger stays unknown.
      {{3, {OnBet(0)}, 0}, {OS_MESSAGE_MOUSE_MOVE, {OnBet(0)}, 1}},
  };
  for (const std::vector<Step>& steps : SCENARIOS) {
    ASSERT_NO_FATAL_FAILURE(EnterState(GAME_STATE_BET));
    // Some scenarios end with a finger still down. The ids are gathered and lifted at the end, so
    // that the next scenario does not take a first touch for a drag.
    std::set<uint16_t> ids;
    for (size_t i = 0; i < steps.size(); ++i) {
      Send(steps[i].type, steps[i].fingers);
      for (const Finger& f : steps[i].fingers) ids.insert(f.id);
      EXPECT_EQ(Bet(), steps[i].bet) << "step " << i << " of " << steps.size();
    }
    for (uint16_t id : ids) Release(id);
  }
}

TEST_F(GameInput, IdentifiersFrom0To255AreTracked) {
  struct Case {
    uint16_t id;
    bool tracked;
  };
  const Case CASES[] = {{0, true},    {1, true},     {254, true},    {255, true},
                         {256, false}, {1000, false}, {0xFFFF, false}};
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.id);
    ASSERT_NO_FATAL_FAILURE(EnterState(GAME_STATE_BET));
    Send(OS_MESSAGE_MOUSE_DOWN, {OnBet(c.id)});
    EXPECT_EQ(Bet(), c.tracked ? 1u : 0u);
    // A drag of a tracked finger does nothing; an ignored one marked no finger down.
    const uint16_t low = static_cast<uint16_t>(c.id & 0xFF);
    Send(OS_MESSAGE_MOUSE_MOVE, {OnBet(low)});
    // One press either way: a tracked finger made it with the down message, an ignored one leaves
    // it to this move.
    EXPECT_EQ(Bet(), 1u);
    Release(low);
    Release(c.id);
  }
}

TEST_F(GameInput, ThePointCountIsSignedAndAtMostTen) {
  struct Case {
    uint16_t count;
    uint32_t bet;
  };
  // Read as signed 16-bit numbers, 0xFFFF is -1 and 0x8000 is -32768, so neither counts any point.
  // The first point is valid in each case, which leaves the count as the only reason to ignore it.
  const Case CASES[] = {{0, 0}, {0xFFFF, 0}, {0x8000, 0}, {1, 1}};
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.count);
    ASSERT_NO_FATAL_FAILURE(EnterState(GAME_STATE_BET));
    SendCount(OS_MESSAGE_MOUSE_DOWN, {OnBet(0)}, c.count);
    EXPECT_EQ(Bet(), c.bet);
    Release(0);
  }
}

TEST_F(GameInput, TwelvePointsActOnTheFirstTen) {
  ASSERT_NO_FATAL_FAILURE(EnterState(GAME_STATE_HOLD));
  m_world->m_bLanguage = LANGUAGE_EN;
  std::vector<Finger> fingers;
  // The five cards from the last (a point read past the tenth would take the first point's y,
  // 415, as its x: the new-game corner), four on nothing, then the German flag.
  for (uint16_t i = 0; i < HAND_SIZE; ++i) {
    // Finger 0 gets the last card and finger 4 the first.
    const GAME_POINT& card = CARD_CENTRE[HAND_SIZE - 1 - i];
    fingers.push_back({i, card.x, card.y});
  }
  for (uint16_t i = 5; i < 9; ++i) fingers.push_back({i, NOWHERE.x, NOWHERE.y});
  fingers.push_back({9, FLAG_CENTRE[LANGUAGE_DE].x, FLAG_CENTRE[LANGUAGE_DE].y});
  // Ten points are filled in, five cards, four misses and the flag, but the count claims twelve.
  SendCount(OS_MESSAGE_MOUSE_DOWN, fingers, 12);
  // Each card is pressed once from a hand with none held. The flag is the tenth point, so the
  // language shows that the last valid point was read, and the closed dialog that none after it
  // opened the question.
  for (const CARD_ITEM& card : m_world->m_tabCard) EXPECT_EQ(card.m_bHold, 1);
  EXPECT_EQ(m_world->m_bLanguage, LANGUAGE_DE);
  EXPECT_EQ(m_world->m_bDialogShown, 0);
  EXPECT_EQ(m_world->m_dwGameState, GAME_STATE_HOLD);
}

TEST_F(GameInput, CoordinatesAreTruncatedAndNonFiniteOnesIgnored) {
  struct Case {
    float x, y;
    bool acts;
  };
  const float betX = BUTTON_CENTRE[BUTTON_BET].x;
  const float betY = BUTTON_CENTRE[BUTTON_BET].y;
  // The huge values are finite but lie outside int32_t, as 3e9 does against its maximum of
  // 2147483647. C++ does not define that conversion, so these points must be sorted out before it.
  const Case CASES[] = {
      // 27.9 pixels off is 27 once truncated.
      {betX + 27.9f, betY, true}, {betX + 28.0f, betY, false}, {NA_N, betY, false},
      {betX, NA_N, false},        {INF, betY, false},         {-INF, betY, false},
      {betX, INF, false},        {betX, -INF, false},        {1e30f, 1e30f, false},
      {-1e30f, -1e30f, false},    {-1e30f, 1e30f, false},      {FLT_MAX, FLT_MAX, false},
      {-FLT_MAX, betY, false},    {3e9f, 3e9f, false},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    ASSERT_NO_FATAL_FAILURE(EnterState(GAME_STATE_BET));
    const std::string before = RulesText(*m_world);
    Send(OS_MESSAGE_MOUSE_DOWN, {{0, c.x, c.y}});
    if (c.acts) {
      EXPECT_EQ(Bet(), 1u);
    } else {
      EXPECT_EQ(RulesText(*m_world), before);
    }
    Release(0);
  }
  // A non-finite point neither marks its finger nor stops the points after it.
  ASSERT_NO_FATAL_FAILURE(EnterState(GAME_STATE_BET));
  Send(OS_MESSAGE_MOUSE_DOWN, {{0, NA_N, betY}, OnBet(1)});
  EXPECT_EQ(Bet(), 1u);
  // Finger 0 was not marked by its bad point, so this move is its first touch and presses. Had it
  // been marked, the bet would stay at 1.
  Send(OS_MESSAGE_MOUSE_MOVE, {OnBet(0)});
  EXPECT_EQ(Bet(), 2u);
}

TEST_F(GameInput, TiltAndOrientationChangeNothing) {
  const SHARED_INFOS* const shared = m_world->GetSharedInfos();
  // The text includes the tilt of the cards and the angles of the chips, so a sensor value that
  // reached them at once would show. No frame runs before the comparison.
  const std::string before = RulesText(*m_world);
  m_world->SetTilt(0.5f, -1.0f, 9.8f);
  m_world->SetTilt(NA_N, INF, -INF);
  m_world->SetOrientation(ORIENTATION_LANDSCAPE_PLUS_90);
  m_world->SetOrientation(ORIENTATION_PORTRAIT_UPSIDE_DOWN);
  EXPECT_EQ(RulesText(*m_world), before);
  EXPECT_EQ(shared->m_eOrientation, ORIENTATION_PORTRAIT);
  EXPECT_EQ(shared->m_wWidth, SCREEN_WIDTH);
  EXPECT_EQ(shared->m_wHeight, SCREEN_HEIGHT);
  // Touches still land on the portrait layout.
  Send(OS_MESSAGE_MOUSE_DOWN, {OnBet(0)});
  EXPECT_EQ(Bet(), 1u);
}

}  // namespace
