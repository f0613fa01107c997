#pragma once
// The DejaVu fonts loaded once for every test that draws letters.

#include <gtest/gtest.h>

#include "tools/CGlyphPainter.h"

inline const CGlyphPainter& Glyphs() {
  static CGlyphPainter* glyphs = [] {
    static CGlyphPainter painter;
    EXPECT_EQ(painter.Load(BRIVANTA_FONT_DIR), 0);
    return &painter;
  }();
  return *glyphs;
}
