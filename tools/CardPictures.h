#pragma once
// The playing cards: 128 x 128 RGBA pictures shown 94 wide and 84 high, a portrait card of
// about 59 x 82 in the middle with transparent margins left and right.

#include <cstdint>

#include "tools/CGlyphPainter.h"
#include "tools/Image.h"

// Face of a card: suit 0 hearts, 1 diamonds, 2 clubs, 3 spades; value 0 the ace, 1 to 9 the
// two to the ten, 10 the jack, 11 the queen, 12 the king.
IMAGE PaintCardFace(const CGlyphPainter& glyphs, uint32_t suit, uint32_t value);

// CardBack.png: the same silhouette with the back pattern.
IMAGE PaintCardBack(const CGlyphPainter& glyphs);

// CardShadow.png: the silhouette in black at 40 % with a soft edge.
IMAGE PaintCardShadow();

// CardHold.png: 64 x 64, a "HELD" tag of 50 x 16 in the middle.
IMAGE PaintCardHold(const CGlyphPainter& glyphs);
