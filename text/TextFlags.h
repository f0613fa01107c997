#pragma once
// Flags of one text drawing (RenderText) and of a message box's layout.

#include <cstdint>

// x = position x + (screen width - text width) / 2.
constexpr uint8_t TEXT_FLAG_CENTER_X = 0x01;
// y = position y + (screen height - text height) / 2.
constexpr uint8_t TEXT_FLAG_CENTER_Y = 0x02;
// x = screen width - text width; only without TEXT_FLAG_CENTER_X.
constexpr uint8_t TEXT_FLAG_ALIGN_RIGHT = 0x04;
// Landscape layout on the portrait screen: the layout point (x, y) is drawn at the screen
// point (y, screen height - x); centring and alignment swap the screen's width and height.
constexpr uint8_t TEXT_FLAG_ROTATE_90 = 0x08;
// Every glyph quad grows by the (dx, dy) pair of its code in the caller's growth table.
constexpr uint8_t TEXT_FLAG_GLYPH_GROW = 0x10;
// A lit copy is drawn first, 2 pixels along +x and -y of the screen.
constexpr uint8_t TEXT_FLAG_SHADOW = 0x20;
