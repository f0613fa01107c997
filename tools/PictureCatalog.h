#pragma once
// Every picture the game loads, under the names of its settings, encoded and packed.

#include <cstdint>

#include "tools/CGlyphPainter.h"
#include "tools/CResPackage.h"

// Paints and encodes the pictures into package (".jpg" names as JPEG, the others as PNG).
int32_t PackAllPictures(const CGlyphPainter& glyphs, CResPackage& package);
