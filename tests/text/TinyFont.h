#pragma once
// A TrueType font of four glyphs, built in memory: a box (the glyph of every code but 'A' to
// 'C'), a triangle with a little hinting code, the triangle again as a composite, and an empty
// one; 'A' to 'C' map to the last three. 32 units to the em, so at 32 pixels a unit is a pixel.

#include <cstdint>
#include <vector>

class TinyFont {
 public:
  // The box's size in font units.
  TinyFont(int32_t boxWidth = 16, int32_t boxHeight = 24);

  std::vector<uint8_t> Build() const;

 private:
  int32_t m_iBoxWidth;
  int32_t m_iBoxHeight;
};
