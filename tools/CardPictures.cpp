/*
 * Paints the card faces, the back, the shadow and the HELD tag as RGBA pictures. Faces, back and
 * shadow are laid out in the screen pixels of the 94 x 84 quad and take their outline from
 * CardShape, so their silhouettes match; CardCanvas and CardImage turn that layout into a 128 x
 * 128 texture. A face is built in layers: the blank card, then the ace symbol, pips or court
 * frame, then the corner indices. Later fills cover earlier ones, so the order of the calls
 * matters.
 */
#include "tools/CardPictures.h"

#include <vector>

#include "tools/Palette.h"

namespace {

// The quad the game draws a card with, and the card inside it, in screen pixels.
constexpr float QUAD_WIDTH = 94.0f;
constexpr float QUAD_HEIGHT = 84.0f;
constexpr uint32_t CARD_TEXTURE = 128;
constexpr float CARD_WIDTH = 59.0f;
constexpr float CARD_HEIGHT = 82.5f;
// A width of 59 in 94 leaves 17.5 on each side, and a height of 82.5 in 84 leaves 0.75 above and
// below.
constexpr float CARD_LEFT = (QUAD_WIDTH - CARD_WIDTH) * 0.5f;
constexpr float CARD_TOP = (QUAD_HEIGHT - CARD_HEIGHT) * 0.5f;
constexpr float CARD_CORNER = 4.5f;
constexpr float CENTRE_X = QUAD_WIDTH * 0.5f;
constexpr float CENTRE_Y = QUAD_HEIGHT * 0.5f;

// The corner index: rank over a small suit symbol.
constexpr float INDEX_X = CARD_LEFT + 7.5f;
constexpr float INDEX_TOP = CARD_TOP + 3.2f;
constexpr float INDEX_CAP = 11.5f;
constexpr float INDEX_SUIT = 8.0f;

// Pips: three columns, rows from PIP_TOP to PIP_BOTTOM.
constexpr float PIP_COLUMN = 10.2f;
// The rows run from 14.25 to 69.75, so row 0.5 falls exactly on CENTRE_Y, 42.
constexpr float PIP_TOP = CARD_TOP + 13.5f;
constexpr float PIP_BOTTOM = CARD_TOP + CARD_HEIGHT - 13.5f;
constexpr float PIP_HEIGHT = 9.5f;
constexpr float ACE_HEIGHT = 32.0f;

// The frame of the jack, queen and king.
constexpr BOX COURT_FRAME{CARD_LEFT + 14.5f, CARD_TOP + 5.0f, CARD_LEFT + CARD_WIDTH - 14.5f,
                          CARD_TOP + CARD_HEIGHT - 5.0f};

const char* const RANK[13] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};

// Pip places: column -1, 0 or 1, row 0 (top) to 1 (bottom).
struct PIP {
  float m_fColumn;
  float m_fRow;
};
// Indexed by the number of pips. Places 0 and 1 stay empty because PaintCardFace gives the ace one
// large symbol instead.
const std::vector<PIP> PIPS[11] = {
    {},
    {},
    {{0, 0}, {0, 1}},
    {{0, 0}, {0, 0.5f}, {0, 1}},
    {{-1, 0}, {1, 0}, {-1, 1}, {1, 1}},
    {{-1, 0}, {1, 0}, {0, 0.5f}, {-1, 1}, {1, 1}},
    {{-1, 0}, {1, 0}, {-1, 0.5f}, {1, 0.5f}, {-1, 1}, {1, 1}},
    {{-1, 0}, {1, 0}, {0, 0.25f}, {-1, 0.5f}, {1, 0.5f}, {-1, 1}, {1, 1}},
    {{-1, 0}, {1, 0}, {0, 0.25f}, {-1, 0.5f}, {1, 0.5f}, {0, 0.75f}, {-1, 1}, {1, 1}},
    {{-1, 0}, {1, 0}, {-1, 1 / 3.0f}, {1, 1 / 3.0f}, {0, 0.5f}, {-1, 2 / 3.0f}, {1, 2 / 3.0f},
     {-1, 1}, {1, 1}},
    {{-1, 0}, {1, 0}, {0, 1 / 6.0f}, {-1, 1 / 3.0f}, {1, 1 / 3.0f}, {-1, 2 / 3.0f},
     {1, 2 / 3.0f}, {0, 5 / 6.0f}, {-1, 1}, {1, 1}},
};

// The radius shrinks along with the box, so an inner edge keeps the same distance from the outline
// around the corners. inset must not exceed CARD_CORNER, or the radius turns negative; at 3.0, as
// on the card back, 1.5 is left.
ROUND_RECT CardShape(float inset) {
  return ROUND_RECT{BOX{CARD_LEFT + inset, CARD_TOP + inset, CARD_LEFT + CARD_WIDTH - inset,
                        CARD_TOP + CARD_HEIGHT - inset},
                    CARD_CORNER - inset};
}

COLOR SuitColour(uint32_t suit) { return suit < 2 ? CARD_RED : CARD_BLACK; }

CCanvas CardCanvas() {
  return CCanvas::ForTexture(QUAD_WIDTH, QUAD_HEIGHT, CARD_TEXTURE, CARD_TEXTURE);
}

IMAGE CardImage(const CCanvas& canvas) { return canvas.ToImage(CARD_TEXTURE, CARD_TEXTURE, 4); }

// White card stock with a thin grey edge.
void PaintBlankCard(CCanvas& canvas) {
  canvas.Fill(CardShape(0.0f),
              LINEAR_GRADIENT{POINT{0.0f, CARD_TOP}, POINT{0.0f, CARD_TOP + CARD_HEIGHT},
                              Rgb(0xFFFFFF), Rgb(0xEFEFEA)});
  canvas.Fill(Outline(CardShape(0.35f), 0.35f), Rgb(0x7A7A7A));
}

// The rank and suit in the top-left corner, and the same turned in the bottom-right one.
void PaintIndices(CCanvas& canvas, const CGlyphPainter& glyphs, uint32_t suit, uint32_t value) {
  // Rank and suit are drawn once on a separate canvas of the same size and scale, so that
  // compositing it a second time, turned, gives the opposite corner without any layout of its own.
  CCanvas index(canvas.DesignWidth(), canvas.DesignHeight(), canvas.Scale());
  TEXT_STYLE rank{FONT_FACE_SANS_BOLD, INDEX_CAP, SuitColour(suit), 0.92f};
  // Value 9 is "10", the only rank with two characters; it is narrowed and set tighter to fit the
  // corner.
  if (value == 9) {
    rank.m_fSqueeze = 0.56f;
    rank.m_fTracking = -0.6f;
  }
  glyphs.DrawText(index, RANK[value], INDEX_X, INDEX_TOP, TEXT_ALIGN_CENTRE, rank);
  // The suit hangs from the ink of the rank, not from its cap height, so a descending letter such
  // as Q pushes it down. For a rank that ends on the baseline, below is 3.95 + 11.5 + 2.2 = 17.65
  // and the symbol's centre is 21.65.
  const float below = INDEX_TOP + glyphs.InkBottom(RANK[value], rank) + 2.2f;
  glyphs.DrawSymbol(index, SUIT_SYMBOL[suit], FONT_FACE_SANS, INDEX_X, below + INDEX_SUIT * 0.5f,
                    INDEX_SUIT, SuitColour(suit), false);
  canvas.Composite(index, false);
  canvas.Composite(index, true);
}

// Two to ten: the pips as on real cards, those of the lower half turned.
void PaintPips(CCanvas& canvas, const CGlyphPainter& glyphs, uint32_t suit, uint32_t count) {
  // A pip at column -1, row 0.25 lands at x = 47 - 10.2 = 36.8 and y = 14.25 + 0.25 * 55.5 =
  // 28.125. Pips on the middle row, 0.5, stay upright.
  for (const PIP& pip : PIPS[count]) {
    glyphs.DrawSymbol(canvas, SUIT_SYMBOL[suit], FONT_FACE_SANS,
                      CENTRE_X + pip.m_fColumn * PIP_COLUMN,
                      PIP_TOP + pip.m_fRow * (PIP_BOTTOM - PIP_TOP), PIP_HEIGHT, SuitColour(suit),
                      pip.m_fRow > 0.5f);
  }
}

// Diagonal lines step apart inside area, falling to the right, and also rising with both.
void PaintHatching(CCanvas& canvas, const ROUND_RECT& area, float step, float halfWidth,
                   const COLOR& color, bool both) {
  const BOX& box = area.m_box;
  // Along falling lines x - y runs from X0 - Y1 at the bottom-left corner to X1 - Y0 at the
  // top-right one, a range of width plus height. Rising lines cover the same range in x + y, so
  // one k serves both directions.
  const float span = (box.m_fX1 - box.m_fX0) + (box.m_fY1 - box.m_fY0);
  // step must be above 0 or the loop would not end. It is measured along x, so the lines
  // themselves lie step / sqrt(2) apart. On the card back the span is 53 + 76.5 = 129.5, and a
  // step of 4.2 gives 31 lines each way.
  for (float k = step * 0.5f; k < span; k += step) {
    const float fall = box.m_fX0 - box.m_fY1 + k;  // x - y along the falling line
    const SEGMENT falling{POINT{box.m_fY0 + fall, box.m_fY0}, POINT{box.m_fY1 + fall, box.m_fY1},
                          halfWidth};
    // Each segment runs the full height of the box and may stick out at its sides; the
    // intersection cuts it to the rounded area.
    canvas.Fill(Intersect(falling, area), color);
    if (!both) continue;
    const float rise = box.m_fX0 + box.m_fY0 + k;  // x + y along the rising line
    const SEGMENT rising{POINT{rise - box.m_fY0, box.m_fY0}, POINT{rise - box.m_fY1, box.m_fY1},
                         halfWidth};
    canvas.Fill(Intersect(rising, area), color);
  }
}

// base is the y of the lower edge, and the crown rises towards smaller y. Both shapes have seven
// points with the three tips at 1, 3 and 5, which PaintCrown relies on. The queen's middle tip
// reaches only 0.8 of height: 7.2 units for a height of 9.
POLYGON Crown(float cx, float base, float width, float height, bool king) {
  const float w = width * 0.5f;
  if (king) {
    return POLYGON{{{cx - w, base}, {cx - w, base - height * 0.75f},
                    {cx - w * 0.5f, base - height * 0.35f}, {cx, base - height},
                    {cx + w * 0.5f, base - height * 0.35f}, {cx + w, base - height * 0.75f},
                    {cx + w, base}}};
  }
  return POLYGON{{{cx - w, base}, {cx - w, base - height * 0.55f},
                  {cx - w * 0.35f, base - height * 0.3f}, {cx, base - height * 0.8f},
                  {cx + w * 0.35f, base - height * 0.3f}, {cx + w, base - height * 0.55f},
                  {cx + w, base}}};
}

void PaintCrown(CCanvas& canvas, uint32_t suit, bool king) {
  const float base = COURT_FRAME.m_fY0 + 17.0f;
  const float width = king ? 19.0f : 16.0f;
  const float height = king ? 10.0f : 9.0f;
  const POLYGON crown = Crown(CENTRE_X, base, width, height, king);
  canvas.Fill(crown, LINEAR_GRADIENT{POINT{0.0f, base - height}, POINT{0.0f, base}, Rgb(0xFFE27A),
                                     Rgb(0xC8901E)});
  canvas.Fill(Outline(crown, 0.3f), GOLD_DARK);
  // Visits points 1, 3 and 5, the tips, and puts a ball in the suit's colour on each.
  for (size_t tip = 1; tip + 1 < crown.m_points.size(); tip += 2) {
    canvas.Fill(CIRCLE{crown.m_points[tip], 1.1f}, SuitColour(suit));
  }
  // The band is 2.2 high and painted last, over the foot of the crown. The notches between the
  // tips stay above it, at 3.5 units over the base for the king and 2.7 for the queen.
  const ROUND_RECT band{BOX{CENTRE_X - width * 0.5f, base - 2.2f, CENTRE_X + width * 0.5f, base},
                        0.4f};
  canvas.Fill(band, SuitColour(suit));
}

// Jack, queen and king: a framed large letter with its suit, crowned for the queen and king.
void PaintCourt(CCanvas& canvas, const CGlyphPainter& glyphs, uint32_t suit, uint32_t value) {
  const ROUND_RECT frame{COURT_FRAME, 2.0f};
  canvas.Fill(frame, LINEAR_GRADIENT{POINT{0.0f, COURT_FRAME.m_fY0}, POINT{0.0f, COURT_FRAME.m_fY1},
                                     Rgb(0xFFF8E1), Rgb(0xF1D68E)});
  PaintHatching(canvas, frame, 3.0f, 0.25f, Rgb(0xD9A441, 0.25f), false);
  // The outlines come after the hatching so that they cover the ends of its lines.
  canvas.Fill(Outline(frame, 0.45f), SuitColour(suit));
  canvas.Fill(Outline(Offset(frame, -1.5f), 0.22f), GOLD_DARK);

  // The jack has no crown; his suit symbol spans y 12.75 to 22.75, the same space as the king's
  // crown, so the letter below can keep one position for all three.
  if (value == 10) {
    glyphs.DrawSymbol(canvas, SUIT_SYMBOL[suit], FONT_FACE_SANS, CENTRE_X,
                      COURT_FRAME.m_fY0 + 12.0f, 10.0f, SuitColour(suit), false);
  } else {
    PaintCrown(canvas, suit, value == 12);
  }
  TEXT_STYLE letter{FONT_FACE_SERIF_BOLD, 22.0f, SuitColour(suit)};
  letter.m_colorShadow = Rgb(0x000000, 0.18f);
  letter.m_fShadowOffset = 0.6f;
  glyphs.DrawText(canvas, RANK[value], CENTRE_X, COURT_FRAME.m_fY0 + 22.5f, TEXT_ALIGN_CENTRE,
                  letter);
  glyphs.DrawSymbol(canvas, SUIT_SYMBOL[suit], FONT_FACE_SANS, CENTRE_X, COURT_FRAME.m_fY1 - 11.5f,
                    11.0f, SuitColour(suit), false);
}

}  // namespace

// suit must be 0 to 3 and value 0 to 12, since both index fixed tables directly.
IMAGE PaintCardFace(const CGlyphPainter& glyphs, uint32_t suit, uint32_t value) {
  CCanvas canvas = CardCanvas();
  PaintBlankCard(canvas);
  if (value == 0) {
    glyphs.DrawSymbol(canvas, SUIT_SYMBOL[suit], FONT_FACE_SANS, CENTRE_X, CENTRE_Y, ACE_HEIGHT,
                      SuitColour(suit), false);
  } else if (value < 10) {
    // Values start at 0 for the ace, so value 1 is the two: adding 1 gives the pip count, 2 to 10.
    PaintPips(canvas, glyphs, suit, value + 1);
  } else {
    PaintCourt(canvas, glyphs, suit, value);
  }
  PaintIndices(canvas, glyphs, suit, value);
  return CardImage(canvas);
}

IMAGE PaintCardBack(const CGlyphPainter& glyphs) {
  CCanvas canvas = CardCanvas();
  PaintBlankCard(canvas);
  const ROUND_RECT field = CardShape(3.0f);
  canvas.Fill(field, LINEAR_GRADIENT{POINT{0.0f, CARD_TOP}, POINT{0.0f, CARD_TOP + CARD_HEIGHT},
                                     Rgb(0xB01424), Rgb(0x760A15)});
  // The hatching crosses the whole field, so the emblem has to be filled afterwards to get a plain
  // ground for the spade.
  PaintHatching(canvas, field, 4.2f, 0.35f, Rgb(0xE8505E, 0.5f), true);
  canvas.Fill(Outline(Offset(field, -1.4f), 0.3f), GOLD);
  const ELLIPSE emblem{POINT{CENTRE_X, CENTRE_Y}, 11.5f, 15.5f};
  canvas.Fill(emblem, Rgb(0x5E0710));
  canvas.Fill(Outline(emblem, 0.6f), GOLD);
  glyphs.DrawSymbol(canvas, SUIT_SYMBOL[3], FONT_FACE_SANS, CENTRE_X, CENTRE_Y, 13.0f, GOLD, false);
  return CardImage(canvas);
}

// The filled shape is inset by 1.5, half the width of the fade, so the part of the fade that
// spreads outwards stays within the silhouette shared with the other card pictures.
IMAGE PaintCardShadow() {
  CCanvas canvas = CardCanvas();
  // The soft edge fades over 3 units, ending at the card's own outline.
  canvas.Fill(CardShape(1.5f), Rgb(0x000000, 0.4f), 3.0f);
  return CardImage(canvas);
}

IMAGE PaintCardHold(const CGlyphPainter& glyphs) {
  CCanvas canvas = CCanvas::ForTexture(64.0f, 64.0f, 64, 64);
  const ROUND_RECT tag{BOX{7.0f, 24.0f, 57.0f, 40.0f}, 3.5f};
  canvas.Fill(
      tag, LINEAR_GRADIENT{POINT{0.0f, 24.0f}, POINT{0.0f, 40.0f}, Rgb(0xEE2233), Rgb(0x9E0B17)});
  canvas.Fill(Outline(Offset(tag, -1.1f), 0.4f), Rgb(0xFFFFFF, 0.9f));
  TEXT_STYLE text{FONT_FACE_SANS_BOLD, 9.0f, WHITE};
  text.m_fTracking = 0.8f;
  text.m_colorShadow = Rgb(0x000000, 0.45f);
  text.m_fShadowOffset = 0.5f;
  // Capitals 9 high from 27.5 end at 36.5, which leaves 3.5 above and below them in the tag.
  glyphs.DrawText(canvas, "HELD", 32.0f, 27.5f, TEXT_ALIGN_CENTRE, text);
  return canvas.ToImage(64, 64, 4);
}
