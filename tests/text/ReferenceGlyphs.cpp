/*
 * Renders codes 0 to 255 of a font held in memory through FreeType and gathers each glyph's
 * metrics and coverage, with the largest ascent and descent over the glyphs that loaded. Coverage
 * is copied out of the glyph slot, which the next load overwrites, so the result outlives the face
 * and the library.
 */
#include "tests/text/ReferenceGlyphs.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H

REFERENCE_FONT RenderReference(const std::vector<uint8_t>& font, uint8_t pixelSize) {
  REFERENCE_FONT reference;
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  EXPECT_EQ(FT_Init_FreeType(&library), 0);
  EXPECT_EQ(FT_New_Memory_Face(library, font.data(), static_cast<FT_Long>(font.size()), 0, &face),
            0);
  EXPECT_EQ(FT_Set_Pixel_Sizes(face, pixelSize, 0), 0);
  for (uint32_t c = 0; c < 256; c++) {
    REFERENCE_GLYPH& g = reference.m_tabGlyph[c];
    // A glyph that fails to load keeps its zero metrics and counts for neither ascent nor descent.
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    g.m_bLoaded = true;
    // The advance is 26.6 fixed point: 1408 >> 6 is 22 pixels.
    g.m_iAdvance = static_cast<int32_t>(slot->advance.x >> 6);
    g.m_iLeft = slot->bitmap_left;
    g.m_iTop = slot->bitmap_top;
    g.m_iRows = static_cast<int32_t>(bitmap.rows);
    g.m_iWidth = static_cast<int32_t>(bitmap.width);
    for (int32_t j = 0; j < g.m_iRows; j++) {
      // Rows lie pitch bytes apart, which can exceed the width; only the width is kept.
      const uint8_t* const row = bitmap.buffer + j * bitmap.pitch;
      g.m_coverage.insert(g.m_coverage.end(), row, row + g.m_iWidth);
    }
    reference.m_iAscent = std::max(reference.m_iAscent, g.m_iTop);
    reference.m_iDescent = std::max(reference.m_iDescent, g.m_iRows - g.m_iTop);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return reference;
}
