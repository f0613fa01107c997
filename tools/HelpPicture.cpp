/*
 * Paints the help screen in units of the 480 x 320 view, back to front: the blue ground and its
 * two gold borders, the title, the pay table, three lines of rules and the prompt on its red
 * plate. PaintHelp owns the canvas and lends it to PaintPayTable, which draws the table's
 * translucent layers before its text. Later fills cover earlier ones, so the order of the calls is
 * part of the design.
 */
#include "tools/HelpPicture.h"

#include <string>

#include "tools/Palette.h"

namespace {

constexpr float VIEW_WIDTH = 480.0f;
constexpr float VIEW_HEIGHT = 320.0f;

// The pay table: the win for a bet of 1 to 5 credits.
struct PAY_ROW {
  const char* m_pszHand;
  uint32_t m_tabPay[5];
};
// Each win is the one-credit win times the bet, except the royal flush at five credits: 4000
// instead of 5 x 250 = 1250.
const PAY_ROW PAY_TABLE[9] = {
    {"ROYAL FLUSH", {250, 500, 750, 1000, 4000}},
    {"STRAIGHT FLUSH", {50, 100, 150, 200, 250}},
    {"FOUR OF A KIND", {25, 50, 75, 100, 125}},
    {"FULL HOUSE", {9, 18, 27, 36, 45}},
    {"FLUSH", {6, 12, 18, 24, 30}},
    {"STRAIGHT", {4, 8, 12, 16, 20}},
    {"THREE OF A KIND", {3, 6, 9, 12, 15}},
    {"TWO PAIRS", {2, 4, 6, 8, 10}},
    {"JACKS OR BETTER", {1, 2, 3, 4, 5}},
};

const char* const HOW_TO_PLAY[3] = {
    "BET 1 TO 5 CREDITS WITH BET OR BET MAX, THEN TOUCH DEAL.",
    "TOUCH THE CARDS YOU WANT TO HOLD, THEN DEAL AGAIN TO DRAW.",
    "A PAIR OF JACKS OR BETTER GIVES YOUR BET BACK.",
};

constexpr float TABLE_LEFT = 22.0f;
constexpr float TABLE_RIGHT = 458.0f;
constexpr float TABLE_TOP = 40.0f;
constexpr float HEADER_HEIGHT = 16.0f;
constexpr float ROW_HEIGHT = 18.0f;
constexpr float FIRST_COLUMN = 236.0f;  // centre of the one-credit column
// The five bet columns are centred on 236, 286, 336, 386 and 436.
constexpr float COLUMN_STEP = 50.0f;

ROUND_RECT Rect(float x0, float y0, float x1, float y1, float radius = 0.0f) {
  return ROUND_RECT{BOX{x0, y0, x1, y1}, radius};
}

void PaintPayTable(CCanvas& canvas, const CGlyphPainter& glyphs) {
  // 40 + 16 + 9 x 18 puts the bottom edge at 218, above the first line of rules at 232.
  const float bottom = TABLE_TOP + HEADER_HEIGHT + 9 * ROW_HEIGHT;
  const ROUND_RECT table = Rect(TABLE_LEFT, TABLE_TOP, TABLE_RIGHT, bottom, 4.0f);
  canvas.Fill(table, Rgb(0x000000, 0.45f));
  // The five-credit column pays the royal flush bonus: it stands out.
  const float maxColumn = FIRST_COLUMN + 4 * COLUMN_STEP;
  const ROUND_RECT column = Rect(maxColumn - COLUMN_STEP * 0.5f, TABLE_TOP, TABLE_RIGHT, bottom);
  // The column spans 411 to 458, the table's right edge; cutting it with the table keeps the red
  // out of the rounded corners.
  canvas.Fill(Intersect(column, table), Rgb(0xB01424, 0.55f));
  // Shades rows 1, 3, 5 and 7. The last row stays plain, so these sharp-cornered strips do not
  // reach the rounded bottom corners.
  for (uint32_t row = 1; row < 9; row += 2) {
    const float y = TABLE_TOP + HEADER_HEIGHT + row * ROW_HEIGHT;
    canvas.Fill(Rect(TABLE_LEFT, y, TABLE_RIGHT, y + ROW_HEIGHT), Rgb(0xFFFFFF, 0.06f));
  }
  canvas.Fill(Rect(TABLE_LEFT, TABLE_TOP + HEADER_HEIGHT - 0.5f, TABLE_RIGHT,
                   TABLE_TOP + HEADER_HEIGHT + 0.5f),
              GOLD_DARK);
  // Drawn after the translucent fills so that they do not tint the gold edge.
  canvas.Fill(Outline(table, 0.6f), GOLD);

  TEXT_STYLE header{FONT_FACE_SANS_BOLD, 7.5f, GOLD};
  glyphs.DrawText(canvas, "CREDITS BET", TABLE_LEFT + 8.0f, TABLE_TOP + 4.5f, TEXT_ALIGN_LEFT,
                  header);
  for (uint32_t bet = 0; bet < 5; ++bet) {
    glyphs.DrawText(canvas, std::to_string(bet + 1).c_str(), FIRST_COLUMN + bet * COLUMN_STEP,
                    TABLE_TOP + 4.5f, TEXT_ALIGN_CENTRE, header);
  }
  TEXT_STYLE hand{FONT_FACE_SANS_BOLD, 8.5f, WHITE};
  TEXT_STYLE pay{FONT_FACE_SANS_BOLD, 8.5f, Rgb(0xFFE680)};
  TEXT_STYLE jackpot{FONT_FACE_SANS_BOLD, 9.5f, Rgb(0xFFFF60)};
  jackpot.m_colorShadow = Rgb(0x000000, 0.7f);
  jackpot.m_fShadowOffset = 0.7f;
  for (uint32_t row = 0; row < 9; ++row) {
    // Centres 8.5-unit text in the 18-unit row, 4.75 units from its top, so row 0 starts at 60.75.
    const float top = TABLE_TOP + HEADER_HEIGHT + row * ROW_HEIGHT + (ROW_HEIGHT - 8.5f) * 0.5f;
    glyphs.DrawText(canvas, PAY_TABLE[row].m_pszHand, TABLE_LEFT + 8.0f, top, TEXT_ALIGN_LEFT,
                    hand);
    for (uint32_t bet = 0; bet < 5; ++bet) {
      // The top prize is one unit larger, so it starts half a unit higher to keep the same middle
      // as the rest of its row.
      const bool topPrize = row == 0 && bet == 4;
      glyphs.DrawText(canvas, std::to_string(PAY_TABLE[row].m_tabPay[bet]).c_str(),
                      FIRST_COLUMN + bet * COLUMN_STEP, topPrize ? top - 0.5f : top,
                      TEXT_ALIGN_CENTRE, topPrize ? jackpot : pay);
    }
  }
}

}  // namespace

IMAGE PaintHelp(const CGlyphPainter& glyphs) {
  // 512 x 512 texels cover 480 x 320 units, so a unit is about 1.07 texels wide but 1.6 high.
  CCanvas canvas = CCanvas::ForTexture(VIEW_WIDTH, VIEW_HEIGHT, 512, 512);
  canvas.Fill(Rect(0.0f, 0.0f, VIEW_WIDTH, VIEW_HEIGHT),
              RADIAL_GRADIENT{POINT{240.0f, 120.0f}, 320.0f, Rgb(0x18307A), Rgb(0x060C2A)});
  const ROUND_RECT border = Rect(4.0f, 4.0f, VIEW_WIDTH - 4.0f, VIEW_HEIGHT - 4.0f, 10.0f);
  canvas.Fill(Outline(border, 0.8f), GOLD);
  // The second line runs 2.5 units further in and follows the corners, whose radius drops from 10
  // to 7.5.
  canvas.Fill(Outline(Offset(border, -2.5f), 0.3f), GOLD_DARK);

  TEXT_STYLE title{FONT_FACE_SERIF_BOLD, 17.0f, GOLD};
  title.m_fTracking = 1.5f;
  title.m_colorShadow = Rgb(0x000000, 0.7f);
  title.m_fShadowOffset = 1.0f;
  glyphs.DrawText(canvas, "JACKS OR BETTER", 240.0f, 13.0f, TEXT_ALIGN_CENTRE, title);

  PaintPayTable(canvas, glyphs);

  TEXT_STYLE rule{FONT_FACE_SANS_BOLD, 7.0f, Rgb(0xE8ECFF)};
  for (uint32_t line = 0; line < 3; ++line) {
    // Each line is fitted on its own to 430 units, a little less than the table's width of 436.
    glyphs.DrawText(canvas, HOW_TO_PLAY[line], 240.0f, 232.0f + line * 13.0f, TEXT_ALIGN_CENTRE,
                    glyphs.Fitted(HOW_TO_PLAY[line], rule, 430.0f));
  }
  TEXT_STYLE touch{FONT_FACE_SANS_BOLD, 11.0f, WHITE};
  touch.m_fTracking = 1.0f;
  touch.m_colorShadow = Rgb(0x000000, 0.7f);
  touch.m_fShadowOffset = 0.8f;
  // Half the prompt's measured width plus a margin of 14 units, so the plate follows the text. The
  // style has to be complete here, because the prompt is drawn with the same one.
  const float half = glyphs.MeasureText("TOUCH TO CONTINUE", touch) * 0.5f + 14.0f;
  const ROUND_RECT plate = Rect(240.0f - half, 280.0f, 240.0f + half, 305.0f, 6.0f);
  canvas.Fill(plate, LINEAR_GRADIENT{POINT{0.0f, 280.0f}, POINT{0.0f, 305.0f}, Rgb(0xC0182A),
                                     Rgb(0x6A0A12)});
  canvas.Fill(Outline(plate, 0.6f), GOLD);
  glyphs.DrawText(canvas, "TOUCH TO CONTINUE", 240.0f, 287.0f, TEXT_ALIGN_CENTRE, touch);
  return canvas.ToImage(512, 512, 3);
}
