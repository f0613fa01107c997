#pragma once
// An 8-bit coverage atlas of the 256 byte codes of a TrueType face, 256 texels wide and a power
// of two high. Cells are packed in rows: each is the glyph's advance plus a 3-texel gap wide and
// ascent + descent high, cells 1 texel and rows 3 texels apart; the first row starts at buffer
// row 3, every row's first cell at column 3. The columns that a rectangle samples hold only its
// own glyph's coverage. Buffer row 0 is handed to the texture first, so the rectangles hold
// v = 1 - row / height.

#include <cstdint>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "foundation/Vectors.h"

class CTrueTypeAtlas {
 public:
  static constexpr uint16_t WIDTH = 256;

  CTrueTypeAtlas();
  ~CTrueTypeAtlas();

  CTrueTypeAtlas(const CTrueTypeAtlas&) = delete;
  CTrueTypeAtlas& operator=(const CTrueTypeAtlas&) = delete;

  // Open a face (index 0) that must be scalable and horizontal, then Build.
  int32_t BuildFromMemory(const void* data, uint32_t size, uint8_t pixelSize);
  int32_t BuildFromFile(const char* path, uint8_t pixelSize);
  // Measures and places codes 0 to 255. A glyph that FreeType cannot load is measured as an
  // empty cell of the gap's width; a glyph it cannot load or render gets no coverage. Refused:
  // a cell wider than a row (253 texels), cells higher than 255 texels, a glyph whose coverage
  // is wider than the atlas or higher than 255 texels (found before it is rendered), an atlas
  // higher than 32768 rows.
  int32_t Build(FT_Face face, uint8_t pixelSize);

  // A zero-filled buffer of height rows; RESULT_FAILED above 32768 rows or without memory.
  int32_t Create(uint32_t height);
  // Copies an 8-bit gray bitmap with its top-left texel at (column, row); texels outside the
  // buffer or outside columns firstColumn to endColumn - 1 are dropped. Other pixel modes copy
  // nothing.
  void CopyBitmap(const FT_Bitmap& bitmap, int32_t column, int32_t row, int32_t firstColumn,
                  int32_t endColumn);

  // The smallest power of two of at least 16 that holds needed rows.
  static uint32_t HeightFor(uint32_t needed);

  const uint8_t* GetPixels() const { return m_pPixels; }
  uint16_t GetHeight() const { return m_wHeight; }
  const VECTOR4D& GetRect(uint8_t code) const { return m_tabRect[code]; }

 private:
  struct METRICS {
    uint8_t m_tabWidth[256];
    uint32_t m_dwRows;
    int32_t m_iAscent;
    int32_t m_iDescent;
  };

  static int32_t Measure(FT_Face face, METRICS* metrics);
  void Place(FT_Face face, const METRICS& metrics);

  uint8_t* m_pPixels;
  uint16_t m_wHeight;
  VECTOR4D m_tabRect[256];
};
