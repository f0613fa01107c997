/*
 * Builds starting inputs for the fuzz targets and writes each to its own file. Seeds() holds the
 * whole list, the helpers above it lay out the bytes, and WriteGameSeeds stores them. The layouts
 * have to match what the targets parse: TouchRecords, for one, mirrors the record reader in
 * FuzzTouch.cpp, so a change on one side needs the same change on the other.
 */
#include "tests/fuzz/GameSeeds.h"

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/EmbeddedSettings.h"
#include "foundation/OsMessage.h"
#include "game/GameLayout.h"
#include "game/PayTable.h"
#include "game/SavedGame.h"
#include "tests/text/TinyFont.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The bytes go to m_target/m_name under the seeds folder, so a repeated pair would overwrite the
// earlier seed.
struct GAME_SEED {
  const char* m_target;
  const char* m_name;
  Bytes m_bytes;
};

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Section, key and prefix, each NUL-terminated, then the settings text.
Bytes SettingsSeed(const char* section, const char* key, const char* prefix,
                   const std::string& text) {
  // Adding '\0' as a char appends a real NUL, where the literal "\0" would append nothing. Section
  // A, key B and an empty prefix give 41 00 42 00 00 before the text.
  return Text(std::string(section) + '\0' + key + '\0' + prefix + '\0' + text);
}

// The options may be empty; the encoded game takes the last SAVED_GAME_SIZE bytes whatever their
// length.
Bytes SavedGameSeed(uint8_t optionsShape, const Bytes& options, const SAVED_GAME& game) {
  uint8_t bytes[SAVED_GAME_SIZE];
  EncodeSavedGame(game, bytes);
  Bytes seed = {optionsShape};
  seed.insert(seed.end(), options.begin(), options.end());
  seed.insert(seed.end(), bytes, bytes + SAVED_GAME_SIZE);
  return seed;
}

// Bit i of holds is the hold flag of card i: 5 is binary 00101, which holds cards 0 and 2. The
// values run 0, 3, 6, 9, 12, so no two cards are the same.
SAVED_GAME Game(uint32_t state, uint32_t credits, uint32_t bet, uint8_t firstDeal, uint8_t holds,
                uint32_t win = 0) {
  SAVED_GAME game = {state, credits, bet, win, firstDeal, {0.1f, -0.2f, 0.3f, -0.4f, 0.5f}, {}};
  for (uint32_t i = 0; i < HAND_SIZE; i++) {
    const uint8_t hold = static_cast<uint8_t>((holds >> i) & 1);
    game.m_tabCard[i] = {0.02f * static_cast<float>(i), hold, static_cast<uint8_t>(3 * i),
                         static_cast<uint8_t>(i % CARD_SUITS)};
  }
  return game;
}

// A royal flush held at bet 5 and paid, at the most credits a game holds.
SAVED_GAME PaidResult() {
  SAVED_GAME game = Game(GAME_STATE_RESULT, MAX_CREDITS, MAX_BET, 1, 0x1F, LARGEST_PAY);
  // Values count from the ace at 0, so 9 to 12 are ten, jack, queen and king. The 0x1F above sets
  // the hold bit of all five.
  const uint8_t values[HAND_SIZE] = {9, 10, 11, 12, 0};
  for (uint32_t i = 0; i < HAND_SIZE; i++) {
    game.m_tabCard[i].m_bValue = values[i];
    game.m_tabCard[i].m_bSuit = SUIT_PIC;
  }
  return game;
}

// Touch records: a message with one point, or frames.
class TouchRecords {
 public:
  // The touch target takes bit 0 of the first byte as whether the help screen is open.
  explicit TouchRecords(bool help) : m_bytes{static_cast<uint8_t>(help ? 1 : 0)} {}
  // Appends seven bytes: header, count 1, two each for x and y, and the finger. The header is the
  // bare type, so it must be 0, 1 or 2, because the target reads its low three bits as the record
  // kind.
  TouchRecords& Point(uint8_t type, const GAME_POINT& at, uint8_t finger = 0) {
    m_bytes.insert(m_bytes.end(), {type, 1});
    Coordinate(at.x);
    Coordinate(at.y);
    m_bytes.push_back(finger);
    return *this;
  }
  // The frame between press and release lets the game run with the finger down. A tap uses two of
  // the 64 frames the target allows an input.
  TouchRecords& Tap(const GAME_POINT& at) {
    return Point(OS_MESSAGE_MOUSE_DOWN, at).Frames(1).Point(OS_MESSAGE_MOUSE_UP, at).Frames(1);
  }
  TouchRecords& Frames(uint32_t count) {
    // Kind 4 sits in the low three bits and count - 1 in the five above: 8 frames give 4 + 56 =
    // 60, read back as 1 + 60 / 8 = 8. The count must be 1 to 32; 33 would wrap round to 1.
    m_bytes.push_back(static_cast<uint8_t>(4 + ((count - 1) << 3)));
    return *this;
  }
  Bytes m_bytes;

 private:
  // Hundredths of a pixel from -50.
  void Coordinate(float value) {
    // 160 becomes 21000, stored low byte first as 08 52. Values must lie from -50 to 605.33, since
    // the two highest codes mean infinite and not a number.
    const uint16_t raw = static_cast<uint16_t>((value + 50.0f) * 100.0f);
    m_bytes.insert(m_bytes.end(), {static_cast<uint8_t>(raw), static_cast<uint8_t>(raw >> 8)});
  }
};

// The taps and waits add up to 30 frames, so the target reaches the last tap before its frame
// limit.
Bytes TouchSeedHand() {
  TouchRecords records(false);
  records.Tap(BUTTON_CENTRE[BUTTON_BETMAX]).Frames(8).Tap(CARD_CENTRE[0]).Tap(CARD_CENTRE[3]);
  return records.Tap(BUTTON_CENTRE[BUTTON_DEAL])
      .Frames(12)
      .Tap(BUTTON_CENTRE[BUTTON_NEWHAND])
      .m_bytes;
}

// Help is open at the start, so the first tap, at the screen's centre, meets the help screen. The
// tap at 300, 100 hits the new-game corner, which opens a question.
Bytes TouchSeedDialog() {
  TouchRecords records(true);
  records.Tap({160.0f, 240.0f}).Tap(BUTTON_CENTRE[BUTTON_BET]).Tap(BUTTON_CENTRE[BUTTON_BET]);
  records.Tap(BUTTON_CENTRE[BUTTON_DEAL]).Frames(8).Tap(FLAG_CENTRE[3]).Tap({300.0f, 100.0f});
  return records.Frames(4).Tap({200.0f, 240.0f}).Frames(4).m_bytes;
}

// Finger byte 0x85 has bit 7 set and reads back as 5 + 256 = 261, a finger that slides here
// without a press.
Bytes TouchSeedFingers() {
  TouchRecords records(false);
  records.Point(OS_MESSAGE_MOUSE_DOWN, CARD_CENTRE[1], 3).Point(OS_MESSAGE_MOUSE_MOVE, {10, 10}, 3);
  records.Point(OS_MESSAGE_MOUSE_MOVE, BUTTON_CENTRE[BUTTON_BETMAX], 0x85).Frames(2);
  // The bytes added below form a single record: 3 + (9 << 3) is a message of type 9, then count 3
  // and the points (-50, -50), (not a number, 50) and (infinite, infinite).
  Bytes bytes = records.Point(OS_MESSAGE_MOUSE_UP, {10, 10}, 3).m_bytes;
  // A message of another type, and one of three points.
  bytes.insert(bytes.end(), {3 + (9 << 3), 0x03, 0, 0, 0, 0, 1, 0xFF, 0xFF, 0x10, 0x27, 2, 0xFE,
                             0xFF, 0xFE, 0xFF, 4});
  return bytes;
}

Bytes FontSeed(uint8_t pixelSize, const TinyFont& tiny = TinyFont()) {
  Bytes seed = {pixelSize};
  const Bytes font = tiny.Build();
  seed.insert(seed.end(), font.begin(), font.end());
  return seed;
}

// The two longest hand_over numbers are 2^64 - 1, the largest an unsigned 64-bit value holds, and
// the one after it.
std::vector<GAME_SEED> Seeds() {
  const std::string engine(GetEngineSettingsText(), GetEngineSettingsLength());
  const std::string appli(GetAppliSettingsText(), GetAppliSettingsLength());
  return {
      {"settings", "world", SettingsSeed("WORLD", "WIDTH", "", engine)},
      {"settings", "light", SettingsSeed("LIGHT", "LIGHT_1_TYPE", "pre-", engine)},
      {"settings", "picture", SettingsSeed("GENERAL", "BET_TEXTURE_FILE_NAME", "/data/", appli)},
      {"settings", "short",
       SettingsSeed("A", "B", "", "x\n [ A ]\r\n;B = 1\n\tB\t= -12.5e3 ; note\r\n[B]\nB=7")},
      {"saved_game", "hold", SavedGameSeed(1, {LANGUAGE_DE}, Game(GAME_STATE_HOLD, 97, 3, 1, 5))},
      {"saved_game", "result", SavedGameSeed(2, {9, 1}, Game(GAME_STATE_RESULT, 240, 5, 0, 0))},
      {"saved_game", "bet", SavedGameSeed(0x80, {}, Game(GAME_STATE_BET, 4, 2, 1, 0))},
      {"saved_game", "discard", SavedGameSeed(0, {}, Game(GAME_STATE_DISCARD, 0, 1, 0, 3))},
      {"saved_game", "paid", SavedGameSeed(1, {LANGUAGE_FR}, PaidResult())},
      {"hand_over", "address", Text("00093824992239872")},
      {"hand_over", "largest", Text("18446744073709551615")},
      {"hand_over", "too-large", Text("18446744073709551616")},
      {"hand_over", "line", Text("12345678\n")},
      {"script", "table",
       Text("# The table.\ntick 2\ntap 240 160\ntick 20\ntap 190 256\n"
            "tick 60\ntap 330 138\nshot table.png\nquit\n")},
      {"script", "commands",
       Text("tick\ntick 3\ndown 1 2\nmove 3.5 -4 7\nup 1e3 2 255\n"
            "suspend\nresume\norientation 3\ntilt 0.1 -0.2 9.8\n"
            "alert 0\n\n  # comment\r\n")},
      {"script", "wrong", Text("tick 2\ndown 1\n")},
      {"touch", "hand", TouchSeedHand()},
      {"touch", "dialog", TouchSeedDialog()},
      {"touch", "fingers", TouchSeedFingers()},
      {"font", "16-pixels", FontSeed(16)},
      {"font", "7-pixels", FontSeed(7)},
      // Every code but three draws a box of 15,000 pixels square.
      {"font", "huge-glyph", FontSeed(16, TinyFont(30000, 30000))},
  };
}

}  // namespace

bool WriteGameSeeds(const std::filesystem::path& seeds) {
  for (const GAME_SEED& seed : Seeds()) {
    // Binary mode keeps CR and LF bytes as they are. Opening creates no folder, so a missing one
    // leaves the stream failed, which the test after the write catches.
    std::ofstream out(seeds / seed.m_target / seed.m_name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(seed.m_bytes.data()),
              static_cast<std::streamsize>(seed.m_bytes.size()));
    if (!out) return false;
  }
  return true;
}
