#pragma once
// The table: green felt under every other picture of the game, 480 x 320 on screen.

#include "tools/CGlyphPainter.h"
#include "tools/Image.h"

// background.jpg: 512 x 512 RGB.
IMAGE PaintTable(const CGlyphPainter& glyphs);
