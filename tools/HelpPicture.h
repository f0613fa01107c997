#pragma once
// The help screen over the whole 480 x 320 view: the pay table, how to play, and the prompt
// to touch the screen. One picture serves every language.

#include "tools/CGlyphPainter.h"
#include "tools/Image.h"

// infosgame.png: 512 x 512 RGB.
IMAGE PaintHelp(const CGlyphPainter& glyphs);
