// Scripted sessions on the loaded game: the help screen, whole hands from the bet to the payout,
// the restore question at start, the new-game question and the game-over box.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/Angles.h"
#include "game/GameLayout.h"
#include "tests/game/CardNotation.h"
#include "tests/game/LoadedGameFixture.h"
#include "tests/game/LoseEveryCredit.h"
#include "tests/game/ReferenceHand.h"

namespace {

// Plays a loaded game through touches and timer frames, then compares the world's public fields
// and the files in its data folder with what each step should leave. The helpers of GameSession
// bring the one shared world to a chosen state, and the Expect methods check it there. Two texts,
// SavedText and MotionText, serve as snapshots for before-and-after comparisons. The help screen
// swallows the first touch, so a test hides it before it plays. The saved-game file outlives the
// world, which lets a test restart on the same folder and meet the restore question. The slide and
// card frame counts are exact expectations, not upper limits.
constexpr int HELP_SLIDE_FRAMES = 17;
constexpr int DEAL_FRAMES = 23;
constexpr int TURN_FRAMES = 34;
constexpr int DISCARD_FRAMES = 23;
// Phase a pulsing button gains in one frame, in radians; ExpectPulse compares it modulo TWO_PI.
constexpr float PULSE_PER_FRAME = 0.06f;
// Frames for a dialog to finish its fade-in.
constexpr int DIALOG_OPEN_FRAMES = 20;

// Both points are in portrait screen pixels (320 x 480), as Touch takes them, not in landscape
// view coordinates. A press on NOWHERE serves to dismiss the help; a press on CORNER opens the
// new-game question.
constexpr GAME_POINT NOWHERE = {20.0f, 240.0f};
constexpr GAME_POINT CORNER = {300.0f, 100.0f};

// Any bytes: only whether the game empties the file matters.
const std::vector<uint8_t> SOME_BYTES = {1, 2, 3, 4, 5};

// The message of each hand of the pay table, from the best.
constexpr uint8_t HAND_TEXT[] = {
    STRING_ROYAL_FLUSH, STRING_STRAIGHT_FLUSH,   STRING_FOUR_OF_A_KIND, STRING_FULL_HOUSE,
    STRING_FLUSH,       STRING_STRAIGHT,         STRING_THREE_OF_A_KIND, STRING_TWO_PAIRS,
    STRING_JACKS_OR_BETTER, STRING_NOTHING,
};

// Writes value/suit for each card, with H after a held one: value 11, suit 2, held gives "11/2H ".
// Each card ends in a space, which SavedText counts on when it appends "tilts" directly.
std::string CardsText(const CARD_ITEM (&cards)[HAND_SIZE]) {
  std::ostringstream out;
  for (const CARD_ITEM& card : cards) {
    // int{} makes the stream print a number even where the field is a byte, which would otherwise
    // come out as a character.
    out << int{card.m_bValue} << '/' << int{card.m_bSuit} << (card.m_bHold ? "H " : " ");
  }
  return out.str();
}

// Everything the saved-game file keeps.
std::string SavedText(const CBrivantaWorld& w) {
  std::ostringstream out;
  // hexfloat writes floats without rounding, so two equal texts mean equal angles and tilts, not
  // merely close ones. Integers are printed as usual.
  out << std::hexfloat << "state " << w.m_dwGameState << " credits " << w.m_dwCredits << " bet "
      << w.m_dwBet << " win " << w.m_dwWin << " first " << int{w.m_bFirstDeal} << " chips";
  for (const CHIPS_ITEM& chip : w.m_tabChips) out << ' ' << chip.m_fAngle;
  out << " cards " << CardsText(w.m_tabCard) << "tilts";
  for (const CARD_ITEM& card : w.m_tabCard) out << ' ' << card.m_fTilt;
  return out.str();
}

// What moves from frame to frame.
std::string MotionText(const CBrivantaWorld& w) {
  std::ostringstream out;
  out << std::hexfloat << "state " << w.m_dwGameState << " animation " << w.m_fAnimation << " help "
      << w.m_fHelpSlide << " phases";
  for (const BUTTON_ITEM& button : w.m_tabButton) out << ' ' << button.m_fAngle;
  return out.str();
}

// Compares the identity of the card alone; hold and tilt may differ, so a card still matches its
// copy after either has changed.
bool SameCard(const CARD_ITEM& a, const CARD_ITEM& b) {
  return a.m_bValue == b.m_bValue && a.m_bSuit == b.m_bSuit;
}

// A failed ASSERT inside a helper returns from that helper, not from the test. Callers that cannot
// sensibly go on wrap the call in ASSERT_NO_FATAL_FAILURE.
class GameSession : public LoadedGameTest {
 protected:
  void SetUp() override {
    LoadedGameTest::SetUp();
    // A fatal failure here makes gtest skip the test body, so no test runs on a world that did not
    // load.
    ASSERT_EQ(LoadWorld(), RESULT_OK) << TraceText();
  }

  // The program exits and starts again on the same data folder.
  void Restart() {
    // Unloading comes first because the exit is part of what is tested: it brings the saved-game
    // file up to date, and the next load then decides from that file whether to ask the restore
    // question.
    ASSERT_EQ(UnloadWorld(), RESULT_OK);
    Prepare(BuiltPackage());
    ASSERT_EQ(LoadWorld(), RESULT_OK) << TraceText();
  }

  // Starts again with no saved game: a new game, the help hidden.
  void RestartFresh() {
    ASSERT_EQ(UnloadWorld(), RESULT_OK);
    // Has to stand between the unload, which may write the file, and the load, which reads it. An
    // empty file counts as no saved game, so the load opens no box.
    WriteFileBytes(SavePath(), {});
    Prepare(BuiltPackage());
    ASSERT_EQ(LoadWorld(), RESULT_OK) << TraceText();
    ASSERT_FALSE(m_world->m_bDialogShown);
    HideHelp();
  }

  // A press and its release with no frame between.
  void Press(GAME_POINT p) {
    // With no frame run, the caller sees the state just as the touch left it. ExpectStateFor can
    // then count a whole animation; the frame that Tap runs after the release would already have
    // used up part of it.
    Touch(OS_MESSAGE_MOUSE_DOWN, p.x, p.y);
    Touch(OS_MESSAGE_MOUSE_UP, p.x, p.y);
  }

  void PressButton(uint8_t button) { Press(BUTTON_CENTRE[button]); }

  void HideHelp() {
    Press(NOWHERE);
    Frames(HELP_SLIDE_FRAMES);
    // The exact comparison requires the slide to stop on 0 itself rather than close to it.
    ASSERT_EQ(m_world->m_fHelpSlide, 0.0f);
  }

  // Frames while the cards move.
  void RunAnimations() {
    // The longest run, a draw, takes 23 + 23 + 34 = 80 frames, so the cap of 200 is reached only
    // by an animation that is stuck; the assert below then fails instead of the loop hanging.
    for (int i = 0; i < 200 && IsAnimating(); ++i) Frame();
    ASSERT_FALSE(IsAnimating());
  }

  bool IsAnimating() const {
    const uint32_t state = m_world->m_dwGameState;
    return state == GAME_STATE_DEAL || state == GAME_STATE_TURN || state == GAME_STATE_DISCARD;
  }

  void PlayToHold() {
    // Needs the help hidden and the game taking bets. The maximum bet starts the deal by itself,
    // so no press on the deal button follows.
    TapButton(BUTTON_BETMAX);
    RunAnimations();
    ASSERT_EQ(m_world->m_dwGameState, GAME_STATE_HOLD);
  }

  void PlayToResult() {
    PlayToHold();
    // One held card leaves four to replace, so the draw passes through discard, deal and turn
    // before the result.
    TapCard(1);
    TapButton(BUTTON_DEAL);
    RunAnimations();
    ASSERT_EQ(m_world->m_dwGameState, GAME_STATE_RESULT);
  }

  void ExpectButtons(uint8_t bet, uint8_t betMax, uint8_t deal, uint8_t newHand) const {
    const BUTTON_ITEM* const b = m_world->m_tabButton;
    EXPECT_EQ(b[BUTTON_BET].m_bEnable, bet);
    EXPECT_EQ(b[BUTTON_BETMAX].m_bEnable, betMax);
    EXPECT_EQ(b[BUTTON_DEAL].m_bEnable, deal);
    EXPECT_EQ(b[BUTTON_NEWHAND].m_bEnable, newHand);
    // Help is expected to be enabled in every state checked here, even behind the game-over box,
    // so it is not a parameter.
    EXPECT_EQ(b[BUTTON_HELP].m_bEnable, 1);
  }

  // After an answer: the box is closed and the game goes on, by the player or by itself.
  void ExpectPlayable() const {
    EXPECT_EQ(m_world->m_bDialogShown, 0);
    EXPECT_EQ(m_world->m_dwDialog, DIALOG_NONE);
    switch (m_world->m_dwGameState) {
      case GAME_STATE_BET:
        // Dealing needs a bet: with a bet of 0 the expected row is 1, 1, 0, 0, and with a bet of 2
        // it is 1, 1, 1, 0.
        ExpectButtons(1, 1, m_world->m_dwBet > 0 ? 1 : 0, 0);
        break;
      case GAME_STATE_HOLD:
        ExpectButtons(0, 0, 1, 0);
        break;
      case GAME_STATE_RESULT:
        ExpectButtons(0, 0, 0, 1);
        break;
      case GAME_STATE_DEAL:
      case GAME_STATE_TURN:
      case GAME_STATE_DISCARD:
        ExpectButtons(0, 0, 0, 0);
        break;
      default:
        // Game over ends up here too: once a box has been answered, the game must not be left in
        // that state.
        ADD_FAILURE() << "left in state " << m_world->m_dwGameState;
    }
  }

  void ExpectNewGame() const {
    EXPECT_EQ(m_world->m_dwGameState, GAME_STATE_BET);
    EXPECT_EQ(m_world->m_dwCredits, START_CREDITS);
    EXPECT_EQ(m_world->m_dwBet, 0u);
    EXPECT_EQ(m_world->m_dwWin, 0u);
    ExpectPlayable();
  }

  void ExpectRestoreQuestion() const {
    EXPECT_EQ(m_world->m_dwDialog, DIALOG_RESTORE);
    EXPECT_EQ(m_world->m_bDialogShown, 1);
    EXPECT_EQ(m_world->m_bCapture, 0);
    EXPECT_EQ(m_world->m_bHelpShown, 1);
  }

  // Frames until the state changes, expecting count of them and then next.
  void ExpectStateFor(uint32_t state, int count, uint32_t next) {
    ASSERT_EQ(m_world->m_dwGameState, state);
    // A wrong frame count is reported without stopping, while a wrong state before or after ends
    // the helper, since later counts would mean nothing.
    EXPECT_EQ(FramesUntilStateLeaves(state), count) << "state " << state;
    ASSERT_EQ(m_world->m_dwGameState, next);
  }

  // A pulsing button's phase over one frame; a disabled one keeps its phase.
  void ExpectPulse(uint8_t pulsing, uint8_t still) {
    const float phase = m_world->m_tabButton[pulsing].m_fAngle;
    const float stillPhase = m_world->m_tabButton[still].m_fAngle;
    Frame();
    // The phase may wrap at TWO_PI. From 6.26 it goes to about 0.0368; the plain difference is
    // -6.2232, and adding TWO_PI gives 0.06 again. Without a wrap, fmod takes the added turn off.
    const float step = std::fmod(m_world->m_tabButton[pulsing].m_fAngle - phase + TWO_PI, TWO_PI);
    EXPECT_NEAR(step, PULSE_PER_FRAME, 1e-4f);
    EXPECT_EQ(m_world->m_tabButton[still].m_fAngle, stillPhase);
  }

  // Draws after holding the given cards and checks the drawn hand and its pay.
  void DrawAndCheck(const std::vector<uint32_t>& holds) {
    for (uint32_t card : holds) TapCard(card);
    CARD_ITEM dealt[HAND_SIZE];
    // Copied after the taps, so that it includes the holds, and before the press, because the draw
    // overwrites the world's cards.
    std::copy(std::begin(m_world->m_tabCard), std::end(m_world->m_tabCard), dealt);
    for (uint32_t i = 0; i < HAND_SIZE; ++i) {
      const bool held = std::find(holds.begin(), holds.end(), i) != holds.end();
      ASSERT_EQ(dealt[i].m_bHold, held ? 1 : 0) << i;
    }
    // The bet has already left the credits at this point, so the draw may only add the payout to
    // this number.
    const uint32_t credits = m_world->m_dwCredits;
    PressButton(BUTTON_DEAL);
    // With all five cards held there is nothing to replace, and the press alone must reach the
    // result without a frame.
    if (holds.size() < HAND_SIZE) {
      ExpectStateFor(GAME_STATE_DISCARD, DISCARD_FRAMES, GAME_STATE_DEAL);
      ExpectStateFor(GAME_STATE_DEAL, DEAL_FRAMES, GAME_STATE_TURN);
      ExpectStateFor(GAME_STATE_TURN, TURN_FRAMES, GAME_STATE_RESULT);
    }
    ASSERT_EQ(m_world->m_dwGameState, GAME_STATE_RESULT);
    const CARD_ITEM(&drawn)[HAND_SIZE] = m_world->m_tabCard;
    const std::string hand = CardsText(dealt) + "-> " + CardsText(drawn);
    for (uint32_t i = 0; i < HAND_SIZE; ++i) {
      if (dealt[i].m_bHold) {
        EXPECT_TRUE(SameCard(drawn[i], dealt[i])) << hand;
        EXPECT_EQ(drawn[i].m_fTilt, dealt[i].m_fTilt) << hand;
        continue;
      }
      // Compares with all five dealt cards, not just the held ones: a discarded card must not come
      // back in the same hand. This also covers a clash with a held card further right, which the
      // loop over j does not reach.
      for (const CARD_ITEM& old : dealt) EXPECT_FALSE(SameCard(drawn[i], old)) << hand;
      for (uint32_t j = 0; j < i; ++j) EXPECT_FALSE(SameCard(drawn[i], drawn[j])) << hand;
    }
    const REFERENCE_HAND rank = ClassifyHand(drawn);
    // The pay is worked out for MAX_BET, so this helper suits only hands opened with the maximum
    // bet.
    const uint32_t pay = ReferencePay(rank, MAX_BET);
    EXPECT_EQ(m_world->m_dwWin, pay) << hand;
    EXPECT_EQ(m_world->m_dwCredits, credits + pay) << hand;
    // The rank is the index into HAND_TEXT, so that table has to keep the order of REFERENCE_HAND.
    EXPECT_EQ(m_world->m_bMessage, HAND_TEXT[rank]) << hand;
    ExpectButtons(0, 0, 0, 1);
  }
};

TEST_F(GameSession, TheFirstTouchOnlyHidesTheHelpScreen) {
  EXPECT_EQ(m_world->m_bHelpShown, 1);
  EXPECT_EQ(m_world->m_fHelpSlide, 1.0f);
  Frames(3);
  EXPECT_EQ(m_world->m_fHelpSlide, 1.0f);

  // Aimed at a live button on purpose: the unchanged bet and credits below prove that the help
  // screen took the touch.
  PressButton(BUTTON_BETMAX);
  EXPECT_EQ(m_world->m_bHelpShown, 0);
  EXPECT_EQ(m_world->m_dwGameState, GAME_STATE_BET);
  EXPECT_EQ(m_world->m_dwBet, 0u);
  EXPECT_EQ(m_world->m_dwCredits, START_CREDITS);

  // Stopping one frame short and then running the last one pins the length of the slide to exactly
  // 17 frames.
  Frames(HELP_SLIDE_FRAMES - 1);
  EXPECT_GT(m_world->m_fHelpSlide, 0.0f);
  Frame();
  EXPECT_EQ(m_world->m_fHelpSlide, 0.0f);
  // The next touch plays.
  PressButton(BUTTON_BETMAX);
  EXPECT_EQ(m_world->m_dwBet, MAX_BET);
}

TEST_F(GameSession, HandsRunFromTheBetToThePayoutAndTheNextHand) {
  HideHelp();
  // Holds of each hand of the game, card positions.
  const std::vector<uint32_t> HOLDS[] = {{0, 2}, {}, {1, 2, 3, 4}, {0, 1, 2, 3, 4}};
  uint32_t credits = START_CREDITS;
  for (const std::vector<uint32_t>& holds : HOLDS) {
    SCOPED_TRACE(holds.size());
    PressButton(BUTTON_BETMAX);
    EXPECT_EQ(m_world->m_dwBet, MAX_BET);
    EXPECT_EQ(m_world->m_dwCredits, credits - MAX_BET);
    ExpectStateFor(GAME_STATE_DEAL, DEAL_FRAMES, GAME_STATE_TURN);
    ExpectStateFor(GAME_STATE_TURN, TURN_FRAMES, GAME_STATE_HOLD);
    ExpectButtons(0, 0, 1, 0);
    ExpectPulse(BUTTON_DEAL, BUTTON_BET);
    for (uint32_t i = 0; i < HAND_SIZE; ++i) {
      for (uint32_t j = 0; j < i; ++j) {
        EXPECT_FALSE(SameCard(m_world->m_tabCard[i], m_world->m_tabCard[j]))
            << CardsText(m_world->m_tabCard);
      }
    }
    ASSERT_NO_FATAL_FAILURE(DrawAndCheck(holds));
    // The payout depends on the cards dealt, so the next hand starts from the total that
    // DrawAndCheck has just verified.
    credits = m_world->m_dwCredits;

    TapButton(BUTTON_NEWHAND);
    EXPECT_EQ(m_world->m_dwGameState, GAME_STATE_BET);
    EXPECT_EQ(m_world->m_dwCredits, credits);
    EXPECT_EQ(m_world->m_dwBet, 0u);
    EXPECT_EQ(m_world->m_dwWin, 0u);
    EXPECT_EQ(m_world->m_bFirstDeal, 1);
    for (const CARD_ITEM& card : m_world->m_tabCard) EXPECT_EQ(card.m_bHold, 0);
    ExpectButtons(1, 1, 0, 0);
  }
}

TEST_F(GameSession, YesToTheRestoreQuestionRestoresTheSavedGame) {
  struct Case {
    const char* name;
    std::function<void()> play;
  };
  // Each case stops in a state that waits for the player, so the snapshot taken before the exit
  // can be compared as it stands after the restore.
  const Case CASES[] = {
      {"two bets",
       [this] {
         TapButton(BUTTON_BET);
         TapButton(BUTTON_BET);
       }},
      {"holds chosen",
       [this] {
         PlayToHold();
         TapCard(1);
         TapCard(3);
       }},
      {"result shown", [this] { PlayToResult(); }},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(RestartFresh());
    ASSERT_NO_FATAL_FAILURE(c.play());
    const uint32_t state = m_world->m_dwGameState;
    const std::string saved = SavedText(*m_world);
    ASSERT_NO_FATAL_FAILURE(Restart());
    ExpectRestoreQuestion();
    // While the question is open the world holds a new game; the saved one is taken over on Yes.
    EXPECT_EQ(m_world->m_dwCredits, START_CREDITS);

    AnswerDialog(0);
    EXPECT_EQ(SavedText(*m_world), saved);
    EXPECT_EQ(m_world->m_bHelpShown, 0);
    EXPECT_EQ(m_world->m_bFreshGame, 0);
    ExpectPlayable();
    // The restored game plays on.
    const uint8_t next = state == GAME_STATE_RESULT ? BUTTON_NEWHAND : BUTTON_DEAL;
    TapButton(next);
    EXPECT_NE(m_world->m_dwGameState, state);
  }
}

TEST_F(GameSession, YesToTheRestoreQuestionWithTheFileGoneKeepsTheNewGame) {
  HideHelp();
  PlayToHold();
  ASSERT_NO_FATAL_FAILURE(Restart());
  ExpectRestoreQuestion();
  // Emptied after the load, so the question is already open and Yes finds nothing to restore.
  WriteFileBytes(SavePath(), {});
  AnswerDialog(0);
  EXPECT_EQ(m_world->m_bHelpShown, 0);
  ExpectNewGame();
}

TEST_F(GameSession, NoToTheRestoreQuestionKeepsTheNewGameAndTheFileUntilExit) {
  HideHelp();
  PlayToHold();
  ASSERT_NO_FATAL_FAILURE(Restart());
  ExpectRestoreQuestion();
  // Read with the box open; the full size shows that loading and asking have left the file whole.
  const std::vector<uint8_t> saved = ReadFileBytes(SavePath());
  ASSERT_EQ(saved.size(), SAVED_GAME_SIZE);

  AnswerDialog(1);
  ExpectNewGame();
  EXPECT_EQ(m_world->m_bFreshGame, 1);
  // The touches on the box did not reach the help screen.
  EXPECT_EQ(m_world->m_bHelpShown, 1);
  Frames(10);
  EXPECT_EQ(ReadFileBytes(SavePath()), saved);
  // A new game with no bet leaves nothing to offer.
  ASSERT_EQ(UnloadWorld(), RESULT_OK);
  EXPECT_TRUE(ReadFileBytes(SavePath()).empty());
}

TEST_F(GameSession, ClosingWithTheRestoreQuestionOpenKeepsTheSavedGame) {
  HideHelp();
  PlayToHold();
  TapCard(0);
  ASSERT_NO_FATAL_FAILURE(Restart());
  ExpectRestoreQuestion();
  const std::vector<uint8_t> saved = ReadFileBytes(SavePath());
  ASSERT_EQ(saved.size(), SAVED_GAME_SIZE);
  // With the old options file gone and the language changed, the single byte found below can only
  // come from this exit. It shows that the options are still written when the saved game is left
  // alone.
  std::remove(OptionsPath().c_str());
  m_world->m_bLanguage = LANGUAGE_IT;
  Frames(5);

  ASSERT_EQ(UnloadWorld(), RESULT_OK);
  EXPECT_EQ(ReadFileBytes(SavePath()), saved);
  EXPECT_EQ(ReadFileBytes(OptionsPath()), std::vector<uint8_t>{LANGUAGE_IT});
  // Still offered at the next start.
  Prepare(BuiltPackage());
  ASSERT_EQ(LoadWorld(), RESULT_OK);
  ExpectRestoreQuestion();
}

TEST_F(GameSession, YesToTheNewGameQuestionStartsANewGameInEveryState) {
  struct Case {
    const char* name;
    std::function<void()> play;
  };
  const Case CASES[] = {
      {"new game", [] {}},
      {"one bet", [this] { TapButton(BUTTON_BET); }},
      {"deal", [this] { PressButton(BUTTON_BETMAX); }},
      {"turn",
       [this] {
         PressButton(BUTTON_BETMAX);
         FramesUntilStateLeaves(GAME_STATE_DEAL);
       }},
      {"hold", [this] { PlayToHold(); }},
      {"discard",
       [this] {
         PlayToHold();
         PressButton(BUTTON_DEAL);
       }},
      {"result", [this] { PlayToResult(); }},
  };
  // Once is enough: each case starts from the new game that the previous Yes left behind.
  HideHelp();
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(c.play());
    // Written after the play and just before the question, so the empty file at the end is the
    // work of the answer.
    WriteFileBytes(SavePath(), SOME_BYTES);
    Press(CORNER);
    EXPECT_EQ(m_world->m_dwDialog, DIALOG_NEW_GAME);
    EXPECT_EQ(m_world->m_bDialogShown, 1);
    // Nothing moves behind the box.
    const std::string motion = MotionText(*m_world);
    const std::string saved = SavedText(*m_world);
    Frames(DIALOG_OPEN_FRAMES);
    EXPECT_EQ(MotionText(*m_world), motion);
    EXPECT_EQ(SavedText(*m_world), saved);

    AnswerDialog(0);
    ExpectNewGame();
    EXPECT_EQ(m_world->m_bFreshGame, 1);
    EXPECT_TRUE(ReadFileBytes(SavePath()).empty());
  }
}

TEST_F(GameSession, NoToTheNewGameQuestionOnlyClosesIt) {
  HideHelp();
  PlayToHold();
  TapCard(2);
  WriteFileBytes(SavePath(), SOME_BYTES);
  const std::string saved = SavedText(*m_world);

  Press(CORNER);
  // Lets the fade-in finish, so the stray touch meets a fully open box.
  Frames(DIALOG_OPEN_FRAMES);
  // Lifted outside the buttons: the box stays.
  Touch(OS_MESSAGE_MOUSE_DOWN, 2.0f, 2.0f);
  Frame();
  Touch(OS_MESSAGE_MOUSE_UP, 2.0f, 2.0f);
  Frames(DIALOG_OPEN_FRAMES);
  EXPECT_EQ(m_world->m_dwDialog, DIALOG_NEW_GAME);
  EXPECT_EQ(m_world->m_bDialogShown, 1);

  AnswerDialog(1);
  EXPECT_EQ(SavedText(*m_world), saved);
  EXPECT_EQ(m_world->m_bHelpShown, 0);
  EXPECT_EQ(ReadFileBytes(SavePath()), SOME_BYTES);
  ExpectPlayable();
}

TEST_F(GameSession, LosingTheLastCreditOpensTheGameOverBox) {
  HideHelp();
  WriteFileBytes(SavePath(), SOME_BYTES);
  // Drives the world directly, without touches or frames, and sets the credits to 1 first, so the
  // loss does not depend on the cards dealt.
  LoseEveryCredit(*m_world);
  EXPECT_EQ(m_world->m_bDialogShown, 1);
  EXPECT_EQ(m_world->m_dwCredits, 0u);
  EXPECT_EQ(m_world->m_bMessage, STRING_NOTHING);
  ExpectButtons(0, 0, 0, 0);

  // This box has one button, number 0, and it leads to a new game just as Yes does in the new-game
  // question.
  AnswerDialog(0);
  ExpectNewGame();
  EXPECT_TRUE(ReadFileBytes(SavePath()).empty());
}

}  // namespace
