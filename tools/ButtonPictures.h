#pragma once
// The round buttons and the chip: 64 x 64 RGBA pictures with transparent corners, shown
// 56 x 56 (the chip at 0.6 of that).

#include <cstdint>

#include "tools/CGlyphPainter.h"
#include "tools/Image.h"

// The game's buttons, in its button order.
enum BUTTON_PICTURE : uint32_t {
  BUTTON_PICTURE_BET,
  BUTTON_PICTURE_BET_MAX,
  BUTTON_PICTURE_DEAL,
  BUTTON_PICTURE_NEW_HAND,
  BUTTON_PICTURE_HELP
};

IMAGE PaintButton(const CGlyphPainter& glyphs, BUTTON_PICTURE button);

// Button_Chips.png: a casino chip whose mark shows how far it is turned.
IMAGE PaintChip(const CGlyphPainter& glyphs);
