/*
 * Plays the poker rules by pressing buttons on the fixture's world and stepping its animations,
 * then reads the public members back. A game runs from BET through DEAL and TURN to HOLD; the draw
 * goes through DISCARD and a second DEAL and TURN to RESULT, or ends in GAME_OVER when no credit
 * is left. Tests that need a known hand wait for HOLD, overwrite the dealt cards and hold all
 * five, so that the draw evaluates just those cards. Where one test plays several games on the
 * same world, InitGameState(true) comes before each, and any special credits are set after it
 * because it puts them back to 100.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/PayTable.h"
#include "tests/game/CardNotation.h"
#include "tests/game/GameWorldFixture.h"
#include "tests/game/LoseEveryCredit.h"
#include "text/CVelmorMessage.h"
#include "text/TextFlags.h"

namespace {

using GameRules = GameWorldTest;

// Adds up the flags of the used-card table. The sum is a number of cards only while each entry is
// 0 or 1.
uint32_t UsedCount(const CBrivantaWorld& world) {
  uint32_t count = 0;
  for (uint8_t used : world.m_tabCardUsed) count += used;
  return count;
}

TEST_F(GameRules, NewGameTakesBets) {
  EXPECT_EQ(world.m_dwCredits, 100u);
  EXPECT_EQ(world.m_dwBet, 0u);
  EXPECT_EQ(world.m_dwWin, 0u);
  EXPECT_EQ(world.m_dwGameState, GAME_STATE_BET);
  EXPECT_EQ(world.m_bMessage, STRING_PLACE_BET);
  EXPECT_EQ(world.m_bFreshGame, 1);
  ExpectGameButtons(1, 1, 0, 0);
}

// Each Bet moves one credit to the bet, so three presses leave 97. The fifth press starts the deal
// without the Deal button, and the five cards are already marked used before the first animation
// frame.
TEST_F(GameRules, BetsUntilTheFifthDealsAtOnce) {
  for (int i = 0; i < 3; ++i) world.DoGameButton(BUTTON_BET);
  EXPECT_EQ(world.m_dwBet, 3u);
  EXPECT_EQ(world.m_dwCredits, 97u);
  EXPECT_EQ(world.m_dwGameState, GAME_STATE_BET);
  EXPECT_EQ(world.m_bMessage, STRING_PLACE_BET);
  EXPECT_EQ(world.m_bFreshGame, 0);
  ExpectGameButtons(1, 1, 1, 0);

  world.DoGameButton(BUTTON_BET);
  EXPECT_EQ(world.m_dwGameState, GAME_STATE_BET);
  world.DoGameButton(BUTTON_BET);
  EXPECT_EQ(world.m_dwBet, 5u);
  EXPECT_EQ(world.m_dwCredits, 95u);
  EXPECT_EQ(world.m_dwGameState, GAME_STATE_DEAL);
  EXPECT_EQ(world.m_fAnimation, 0.0f);
  EXPECT_EQ(world.m_bMessage, STRING_NONE);
  ExpectGameButtons(0, 0, 0, 0);
  EXPECT_EQ(UsedCount(world), 5u);
}

// BetMax adds the smaller of what is missing to five and what is left. With 5 credits and two
// bets, 3 credits remain and all 3 are added: bet 5, credits 0. With 7 credits and one bet, 4 of
// the remaining 6 are added: bet 5, credits 2.
TEST_F(GameRules, BetMaxBetsWhatIsLeftAndDeals) {
  struct Case {
    uint32_t credits;  // before any bet
    int bets;          // Bet presses before BetMax
    uint32_t bet, creditsAfter;
  };
  const Case cases[] = {
      {100, 0, 5, 95},
      {3, 0, 3, 0},
      {5, 2, 5, 0},
      {7, 1, 5, 2},
  };
  for (const Case& c : cases) {
    world.InitGameState(true);
    world.m_dwCredits = c.credits;
    for (int i = 0; i < c.bets; ++i) world.DoGameButton(BUTTON_BET);
    world.DoGameButton(BUTTON_BETMAX);
    EXPECT_EQ(world.m_dwBet, c.bet) << c.credits;
    EXPECT_EQ(world.m_dwCredits, c.creditsAfter) << c.credits;
    EXPECT_EQ(world.m_dwGameState, GAME_STATE_DEAL) << c.credits;
    EXPECT_EQ(world.m_bFreshGame, 0);
  }
}

// With no credit left no further bet is possible, so the deal starts by itself even below five. Of
// 2 credits, the first bet leaves 1 and still waits; the second leaves 0 and deals.
TEST_F(GameRules, BettingTheLastCreditDeals) {
  world.m_dwCredits = 2;
  world.DoGameButton(BUTTON_BET);
  EXPECT_EQ(world.m_dwGameState, GAME_STATE_BET);
  ExpectGameButtons(1, 1, 1, 0);
  world.DoGameButton(BUTTON_BET);
  EXPECT_EQ(world.m_dwBet, 2u);
  EXPECT_EQ(world.m_dwCredits, 0u);
  EXPECT_EQ(world.m_dwGameState, GAME_STATE_DEAL);
}

TEST_F(GameRules, AnimationsTakeTheirFrames) {
  struct Case {
    float t;
    int deal, turn, discard;
  };
  // 0.0006 is one frame of 1/30 s at the shipped speed factor; 1.0 at a factor of 1.
  const Case cases[] = {{0.0006f, 23, 34, 23}, {1.0f, 1, 1, 1}};
  for (const Case& c : cases) {
    world.InitGameState(true);
    world.DoGameButton(BUTTON_BETMAX);
    EXPECT_EQ(FramesInState(c.t), c.deal);
    EXPECT_EQ(world.m_dwGameState, GAME_STATE_TURN);
    EXPECT_EQ(world.m_fAnimation, 0.0f);
    EXPECT_EQ(FramesInState(c.t), c.turn);
    EXPECT_EQ(world.m_dwGameState, GAME_STATE_HOLD);
    EXPECT_EQ(world.m_fAnimation, 0.0f);

    // At least one card must stay unheld here: with all five held the draw skips DISCARD and the
    // second deal.
    world.m_tabCard[2].m_bHold = 1;
    world.DoGameButton(BUTTON_DEAL);
    EXPECT_EQ(world.m_dwGameState, GAME_STATE_DISCARD);
    // Discarding runs backwards, from 1 down to 0, while dealing and turning start at 0.
    EXPECT_EQ(world.m_fAnimation, 1.0f);
    // Cleared by the draw, this flag tells the two deals apart: the same TURN state now leads to
    // RESULT instead of HOLD.
    EXPECT_EQ(world.m_bFirstDeal, 0);
    EXPECT_EQ(FramesInState(c.t), c.discard);
    EXPECT_EQ(world.m_dwGameState, GAME_STATE_DEAL);
    EXPECT_EQ(world.m_fAnimation, 0.0f);
    EXPECT_EQ(FramesInState(c.t), c.deal);
    EXPECT_EQ(FramesInState(c.t), c.turn);
    EXPECT_EQ(world.m_dwGameState, GAME_STATE_RESULT);
    ExpectGameButtons(0, 0, 0, 1);
  }
}

// The limits themselves still belong to the animation: a zero step at exactly 1 (or 0 for the
// discard) must not change the state. The state is set directly, so no bet or deal is needed
// first.
TEST_F(GameRules, AnimationEndsOnlyPastItsLimit) {
  struct Case {
    uint32_t state;
    float progress;
  };
  const Case cases[] = {
      {GAME_STATE_DEAL, 1.0f}, {GAME_STATE_TURN, 1.0f}, {GAME_STATE_DISCARD, 0.0f}};
  for (const Case& c : cases) {
    world.m_dwGameState = c.state;
    world.m_fAnimation = c.progress;
    world.AnimateGameState(0.0f);
    EXPECT_EQ(world.m_dwGameState, c.state);
    EXPECT_EQ(world.m_fAnimation, c.progress);
  }
}

// No card is replaced, so the result comes without any animation and the first-deal flag stays 1.
// Five credits bet leave 95, and the pair of queens pays 1 per credit bet, which brings them back
// to 100.
TEST_F(GameRules, DrawWithEveryCardHeldEvaluatesAtOnce) {
  world.DoGameButton(BUTTON_BETMAX);
  AnimateTo(GAME_STATE_HOLD);
  SetHand(world.m_tabCard, "QH QS 4D 7C 9S");
  HoldAll(1);
  world.DoGameButton(BUTTON_DEAL);
  EXPECT_EQ(world.m_dwGameState, GAME_STATE_RESULT);
  EXPECT_EQ(world.m_bFirstDeal, 1);
  EXPECT_EQ(world.m_bMessage, STRING_JACKS_OR_BETTER);
  EXPECT_EQ(world.m_dwWin, 5u);
  EXPECT_EQ(world.m_dwCredits, 100u);
  const CARD_ITEM queen = ParseCard("QS");
  EXPECT_EQ(world.m_tabCard[1].m_bValue, queen.m_bValue);
  EXPECT_EQ(world.m_tabCard[1].m_bSuit, queen.m_bSuit);
}

TEST_F(GameRules, PayoutAndGameOver) {
  struct Case {
    uint32_t credits;  // before betting
    bool betMax;       // BetMax, else one Bet
    const char* hand;
    uint32_t state, win, creditsAfter, dialog;
    uint8_t message;
  };
  // The pay is added to what the bet left: 100 - 5 + 45 = 140 for the full house. A pair of tens
  // pays nothing, so 5 credits bet at once end the game. In the last row 4294966995 + 4000 would
  // pass the largest 32-bit value, so the credits stay where the bet left them.
  const Case cases[] = {
      {100, true, "3C 3D 3H 9S 9C", GAME_STATE_RESULT, 45, 140, DIALOG_NONE, STRING_FULL_HOUSE},
      {100, true, "TH JH QH KH AH", GAME_STATE_RESULT, 4000, 4095, DIALOG_NONE, STRING_ROYAL_FLUSH},
      {1, false, "JC JD 3H 7S 9C", GAME_STATE_RESULT, 1, 1, DIALOG_NONE, STRING_JACKS_OR_BETTER},
      {1, false, "2C 4D 6H 8S TC", GAME_STATE_GAME_OVER, 0, 0, DIALOG_GAME_OVER, STRING_NOTHING},
      {5, true, "TC TD 3H 7S 9C", GAME_STATE_GAME_OVER, 0, 0, DIALOG_GAME_OVER, STRING_NOTHING},
      // The credits stop at their limit; past it a pay adds nothing, and never wraps.
      {MAX_CREDITS, true, "TH JH QH KH AH", GAME_STATE_RESULT, 4000, MAX_CREDITS, DIALOG_NONE,
       STRING_ROYAL_FLUSH},
      {4294967000u, true, "TH JH QH KH AH", GAME_STATE_RESULT, 4000, 4294966995u, DIALOG_NONE,
       STRING_ROYAL_FLUSH},
  };
  for (const Case& c : cases) {
    world.InitGameState(true);
    // An earlier row may have opened the game-over box; clearing both members keeps it from
    // counting for this row.
    world.m_dwDialog = DIALOG_NONE;
    world.m_bDialogShown = 0;
    world.m_dwCredits = c.credits;
    // A single Bet starts the deal only when it takes the last credit, so rows without BetMax need
    // credits of 1. With more, the game would stay in BET and never reach HOLD.
    world.DoGameButton(c.betMax ? BUTTON_BETMAX : BUTTON_BET);
    AnimateTo(GAME_STATE_HOLD);
    SetHand(world.m_tabCard, c.hand);
    HoldAll(1);
    world.DoGameButton(BUTTON_DEAL);

    EXPECT_EQ(world.m_dwGameState, c.state) << c.hand;
    EXPECT_EQ(world.m_dwWin, c.win) << c.hand;
    EXPECT_EQ(world.m_dwCredits, c.creditsAfter) << c.hand;
    EXPECT_EQ(world.m_bMessage, c.message) << c.hand;
    EXPECT_EQ(world.m_dwDialog, c.dialog) << c.hand;
    EXPECT_EQ(world.m_bDialogShown, c.dialog == DIALOG_NONE ? 0 : 1) << c.hand;
    if (c.state == GAME_STATE_GAME_OVER) {
      ExpectGameButtons(0, 0, 0, 0);
      // Game over is not an animation: frames passing do not leave it.
      world.AnimateGameState(1.0f);
      EXPECT_EQ(world.m_dwGameState, GAME_STATE_GAME_OVER);
    } else {
      ExpectGameButtons(0, 0, 0, 1);
    }
  }
}

// Records what the rules hand to the message box, without drawing it.
class RecordingMessage : public CVelmorMessage {
 public:
  RecordingMessage() : CVelmorMessage(nullptr) {}
  // Keeps its arguments and does not call the base. The strings are copied, so they can be
  // compared after the call has returned. Only the first label is kept, enough for a box with one
  // button; null labels give an empty string.
  int32_t PrepareDialogMessage(const char* title, const char* text, uint8_t type,
                               CVelmorFont* font, uint8_t flags, uint32_t color, float size,
                               float lineHeight, const char* const* labels) override {
    calls.push_back("prepare");
    m_title = title;
    m_text = text;
    m_type = type;
    m_font = font;
    m_flags = flags;
    m_color = color;
    m_size = size;
    m_lineHeight = lineHeight;
    m_label = labels ? labels[0] : "";
    return RESULT_OK;
  }
  void PrepareFadeIn() override { calls.push_back("fade in"); }

  std::vector<std::string> calls;
  std::string m_title, m_text, m_label;
  uint8_t m_type = 255, m_flags = 0;
  CVelmorFont* m_font = nullptr;
  uint32_t m_color = 0;
  float m_size = 0.0f, m_lineHeight = 0.0f;
};

// The last credit lost opens the game-over box in the player's language.
TEST_F(GameRules, GameOverOpensTheBox) {
  struct Case {
    uint8_t language;
    const char *title, *text;
  };
  const Case cases[] = {
      {LANGUAGE_EN, "GAME OVER!", "CLICK OK TO RESTART GAME."},
      {LANGUAGE_DE, "ENDE DES SPIELS!", "KLICKEN SIE AUF OK,\nUM DAS SPIEL NEU ZU STARTEN."},
  };
  for (const Case& c : cases) {
    RecordingMessage box;
    CVelmorFont* const font = reinterpret_cast<CVelmorFont*>(&box);  // only passed on
    world.m_pMessage = &box;
    world.m_pFont = font;
    // The language has to be in place before the last credit is lost, because the texts are chosen
    // when the box opens.
    world.m_bLanguage = c.language;
    world.InitGameState(true);
    LoseEveryCredit(world);
    // The box lives for one pass of the loop but the world for the whole test, so the world must
    // let go of both pointers before the pass ends.
    world.m_pMessage = nullptr;
    world.m_pFont = nullptr;

    // Comparing the whole list checks the order and also that each call came exactly once.
    EXPECT_EQ(box.calls, (std::vector<std::string>{"prepare", "fade in"}));
    EXPECT_EQ(box.m_title, c.title);
    EXPECT_EQ(box.m_text, c.text);
    EXPECT_EQ(box.m_label, "OK");
    EXPECT_EQ(box.m_type, MESSAGE_TYPE_ONE_BUTTON);
    EXPECT_EQ(box.m_font, font);
    EXPECT_EQ(box.m_flags, TEXT_FLAG_ROTATE_90);
    EXPECT_EQ(box.m_color, 0xDFFFFFFFu);
    EXPECT_EQ(box.m_size, 12.0f);
    EXPECT_EQ(box.m_lineHeight, 12.0f);
  }
}

// After a paid hand: New hand keeps the game's credits, a new game starts over; both keep
// the cards on the table (hidden while betting), the chip angles and the language.
TEST_F(GameRules, NewHandOrNewGameAfterAPaidHand) {
  struct Case {
    const char* name;
    bool newGame;
    uint32_t credits;
    uint8_t freshGame;
  };
  const Case cases[] = {{"new hand", false, 105, 0}, {"new game", true, 100, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.InitGameState(true);
    world.m_bLanguage = LANGUAGE_IT;
    world.DoGameButton(BUTTON_BETMAX);
    AnimateTo(GAME_STATE_HOLD);
    SetHand(world.m_tabCard, "4C 4D 9H 9S KC");
    HoldAll(1);
    world.DoGameButton(BUTTON_DEAL);
    // Two pairs pay 2 per credit bet: 100 - 5 + 10 = 105. The credits expected below build on
    // this, so the test stops here if it is wrong.
    ASSERT_EQ(world.m_dwCredits, 105u);
    CARD_ITEM cards[HAND_SIZE];
    std::copy(world.m_tabCard, world.m_tabCard + HAND_SIZE, cards);
    const float chipAngle = world.m_tabChips[4].m_fAngle;

    if (c.newGame) {
      world.InitGameState(true);
    } else {
      world.DoGameButton(BUTTON_NEWHAND);
    }
    EXPECT_EQ(world.m_dwGameState, GAME_STATE_BET);
    EXPECT_EQ(world.m_dwCredits, c.credits);
    EXPECT_EQ(world.m_dwBet, 0u);
    EXPECT_EQ(world.m_dwWin, 0u);
    EXPECT_EQ(world.m_bFirstDeal, 1);
    EXPECT_EQ(world.m_bFreshGame, c.freshGame);
    EXPECT_EQ(world.m_bMessage, STRING_PLACE_BET);
    // The old cards stay in the hand for display, yet none is marked used, so the next deal can
    // draw from the full deck.
    EXPECT_EQ(UsedCount(world), 0u);
    for (uint32_t i = 0; i < HAND_SIZE; ++i) {
      EXPECT_EQ(world.m_tabCard[i].m_bHold, 0);
      EXPECT_EQ(world.m_tabCard[i].m_bValue, cards[i].m_bValue);
      EXPECT_EQ(world.m_tabCard[i].m_bSuit, cards[i].m_bSuit);
      EXPECT_EQ(world.m_tabCard[i].m_fTilt, cards[i].m_fTilt);
    }
    EXPECT_EQ(world.m_tabChips[4].m_fAngle, chipAngle);
    EXPECT_EQ(world.m_bLanguage, LANGUAGE_IT);
    ExpectGameButtons(1, 1, 0, 0);
  }
}

TEST_F(GameRules, HelpAndUnknownButtons) {
  world.m_bHelpShown = 0;
  world.DoGameButton(BUTTON_HELP);
  EXPECT_EQ(world.m_bHelpShown, 1);
  EXPECT_EQ(world.m_dwGameState, GAME_STATE_BET);
  // Opening the help does not count as playing, unlike a bet, which clears this flag.
  EXPECT_EQ(world.m_bFreshGame, 1);

  for (uint8_t button : {uint8_t(5), uint8_t(255)}) {
    world.DoGameButton(button);
    EXPECT_EQ(world.m_dwGameState, GAME_STATE_BET);
    EXPECT_EQ(world.m_dwCredits, 100u);
    EXPECT_EQ(world.m_dwBet, 0u);
  }
}

// Every hand of a few games, with every choice of holds: no card is dealt twice in a hand,
// not even one just discarded, and the used-card table holds exactly the hand's cards.
TEST_F(GameRules, DealingNeverRepeatsACardOfTheHand) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    // Seeded once for all 32 choices of holds, so each choice meets other cards while a failure
    // can still be repeated from its seed.
    INIT_RANDOM_INTERNAL(world.GetSharedInfos(), seed);
    for (uint32_t holds = 0; holds < 32; ++holds) {
      world.InitGameState(true);
      world.DoGameButton(BUTTON_BETMAX);
      AnimateTo(GAME_STATE_HOLD);
      std::set<uint32_t> first;
      for (const CARD_ITEM& card : world.m_tabCard)
        first.insert(CardIndex(card.m_bValue, card.m_bSuit));
      ASSERT_EQ(first.size(), HAND_SIZE);

      // Bit i of holds keeps card i: 5 is binary 00101 and holds the cards 0 and 2.
      for (uint32_t i = 0; i < HAND_SIZE; ++i) world.m_tabCard[i].m_bHold = (holds >> i) & 1;
      CARD_ITEM before[HAND_SIZE];
      // Copied after the holds are set, because the checks below read them from the copy.
      std::copy(world.m_tabCard, world.m_tabCard + HAND_SIZE, before);
      world.DoGameButton(BUTTON_DEAL);
      // A losing hand ends in RESULT too, since the new game's 100 credits still leave 95 after
      // the bet.
      AnimateTo(GAME_STATE_RESULT);

      // Starting from the first five cards makes a replacement equal to a discarded card fail to
      // insert, just like one equal to a held card.
      std::set<uint32_t> seen = first;
      for (uint32_t i = 0; i < HAND_SIZE; ++i) {
        const CARD_ITEM& card = world.m_tabCard[i];
        const uint32_t index = CardIndex(card.m_bValue, card.m_bSuit);
        if (before[i].m_bHold) {
          EXPECT_EQ(index, CardIndex(before[i].m_bValue, before[i].m_bSuit));
          EXPECT_EQ(card.m_fTilt, before[i].m_fTilt);
        } else {
          EXPECT_TRUE(seen.insert(index).second) << "seed " << seed << " holds " << holds;
        }
      }
      // Discarded cards stay marked: with two cards held, three are replaced and 5 + 3 = 8 are
      // used. If the flags add up to this size and each seen card has a 1, no other card can be
      // marked.
      EXPECT_EQ(UsedCount(world), seen.size());
      for (uint32_t index : seen) EXPECT_EQ(world.m_tabCardUsed[index], 1);
    }
  }
}

}  // namespace
