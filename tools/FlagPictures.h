#pragma once
// country.png: the five language flags in two columns and three rows (rows split at
// v 0.33 and 0.66): France and the United Kingdom, Germany and Spain, Italy. Each is shown
// 28 x 14. The game maps the second-row left and third-row cells with v reversed, so the
// German flag is stored upside down (the Italian one looks the same either way).

#include "tools/Image.h"

// 128 x 128 RGBA.
IMAGE PaintFlags();
