// Frames of a running game must not allocate: every operator new of the process and every
// malloc, calloc or realloc of the game and the engine is counted while frames run.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <initializer_list>

#include "game/GameLayout.h"
#include "tests/game/CardNotation.h"
#include "tests/game/LoadedGameFixture.h"
#include "tests/support/AllocationCounter.h"

namespace {

constexpr int COUNTED_FRAMES = 60;

class GameFrameAllocation : public LoadedGameTest {
 protected:
  // Loads a new game and plays it to the hold state with the first two cards held, then
  // runs one frame to warm up.
  void PlayToHold() {
    UnloadWorld();
    Prepare(BuiltPackage());
    std::remove(SavePath().c_str());  // the last case's hand is no question to answer
    ASSERT_EQ(LoadWorld(), RESULT_OK) << TraceText();
    Tap(SCREEN_WIDTH / 2.0f, SCREEN_HEIGHT / 2.0f);  // dismisses the help
    TapButton(BUTTON_BET);
    TapButton(BUTTON_DEAL);
    FramesUntilStateLeaves(GAME_STATE_DEAL);
    FramesUntilStateLeaves(GAME_STATE_TURN);
    ASSERT_EQ(m_world->m_dwGameState, GAME_STATE_HOLD);
    TapCard(0);
    TapCard(1);
    ASSERT_TRUE(m_world->m_tabCard[0].m_bHold && m_world->m_tabCard[1].m_bHold);
    Frame();
  }

  void TapNewGame() { Tap(NEW_GAME_ZONE.x + 10.0f, NEW_GAME_ZONE.y - 10.0f); }
};

TEST_F(GameFrameAllocation, FramesAndTapsOfARunningGameAllocateNothing) {
  const struct {
    const char* name;
    std::function<void()> arrange;
    std::function<void()> play;  // counted
    std::function<bool()> reached;
  } cases[] = {
      {"holding, the buttons pulsing", nullptr, [this] { Frames(COUNTED_FRAMES); },
       [this] {
         return m_world->m_dwGameState == GAME_STATE_HOLD &&
                m_world->m_tabButton[BUTTON_DEAL].m_bEnable;
       }},
      {"a whole hand from the draw to the result", nullptr,
       [this] {
         TapButton(BUTTON_DEAL);
         for (uint32_t state : {GAME_STATE_DISCARD, GAME_STATE_DEAL, GAME_STATE_TURN}) {
           FramesUntilStateLeaves(state);
         }
         Frames(COUNTED_FRAMES);
       },
       [this] { return m_world->m_dwGameState == GAME_STATE_RESULT; }},
      {"the win line shown",
       [this] {
         for (CARD_ITEM& card : m_world->m_tabCard) card.m_bHold = 1;
         SetHand(m_world->m_tabCard, "AS AH AD KC KS");
       },
       [this] {
         TapButton(BUTTON_DEAL);
         Frames(COUNTED_FRAMES);
       },
       [this] { return m_world->m_dwGameState == GAME_STATE_RESULT && m_world->m_dwWin > 0; }},
      // Asked and declined once first: Mesa compiles its shaders for the box on its first draws.
      {"the new-game question open",
       [this] {
         TapNewGame();
         AnswerDialog(1);
       },
       [this] {
         TapNewGame();
         Frames(COUNTED_FRAMES);
       },
       [this] { return m_world->m_bDialogShown && m_world->m_dwDialog == DIALOG_NEW_GAME; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayToHold();
    if (c.arrange) c.arrange();
    EXPECT_EQ(CountAllocations(c.play), 0u);
    EXPECT_TRUE(c.reached());
  }
}

}  // namespace
