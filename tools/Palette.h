/*
 * Compile-time constants, so the pictures that use them share the same gold, white and black; only
 * SHADOW passes Rgb a second argument, which makes its black translucent.
 */
#pragma once
// Colours shared by the pictures of the table.

#include "tools/Color.h"

constexpr COLOR FELT_LIGHT = Rgb(0x15924A);
constexpr COLOR FELT_DARK = Rgb(0x063F1C);
constexpr COLOR PANEL_DARK = Rgb(0x07170E);
constexpr COLOR PANEL_LIGHT = Rgb(0x0F2A1B);
constexpr COLOR GOLD = Rgb(0xE6BE55);
constexpr COLOR GOLD_DARK = Rgb(0x9C7420);
constexpr COLOR WHITE = Rgb(0xFFFFFF);
constexpr COLOR BLACK = Rgb(0x000000);
constexpr COLOR SHADOW = Rgb(0x000000, 0.6f);
constexpr COLOR CARD_RED = Rgb(0xD0102A);
constexpr COLOR CARD_BLACK = Rgb(0x141414);
