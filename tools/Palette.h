#pragma once
// Colours shared by the pictures of the table.

#include "tools/Color.h"

constexpr SColor FELT_LIGHT = Rgb(0x15924A);
constexpr SColor FELT_DARK = Rgb(0x063F1C);
constexpr SColor PANEL_DARK = Rgb(0x07170E);
constexpr SColor PANEL_LIGHT = Rgb(0x0F2A1B);
constexpr SColor GOLD = Rgb(0xE6BE55);
constexpr SColor GOLD_DARK = Rgb(0x9C7420);
constexpr SColor WHITE = Rgb(0xFFFFFF);
constexpr SColor BLACK = Rgb(0x000000);
constexpr SColor SHADOW = Rgb(0x000000, 0.6f);
constexpr SColor CARD_RED = Rgb(0xD0102A);
constexpr SColor CARD_BLACK = Rgb(0x141414);
