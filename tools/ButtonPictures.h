#pragma once
// The round buttons and the chip: 64 x 64 RGBA pictures with transparent corners, shown
// 56 x 56 (the chip at 0.6 of that).

#include <cstdint>

#include "tools/CGlyphPainter.h"
#include "tools/Image.h"

// The game's buttons, in its button order.
enum class EButton : uint32_t { Bet, BetMax, Deal, NewHand, Help };

SImage PaintButton(const CGlyphPainter& glyphs, EButton button);

// Button_Chips.png: a casino chip whose mark shows how far it is turned.
SImage PaintChip(const CGlyphPainter& glyphs);
