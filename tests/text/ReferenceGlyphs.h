#pragma once
// FreeType's own rendering of the 256 byte codes of a face, as the reference for the atlas.

#include <cstdint>
#include <vector>

struct REFERENCE_GLYPH {
  bool m_bLoaded = false;
  int32_t m_iAdvance = 0;
  int32_t m_iLeft = 0;
  int32_t m_iTop = 0;
  int32_t m_iRows = 0;
  int32_t m_iWidth = 0;
  std::vector<uint8_t> m_coverage;  // rows top first, width bytes each
};

struct REFERENCE_FONT {
  REFERENCE_GLYPH m_tabGlyph[256];
  int32_t m_iAscent = 0;
  int32_t m_iDescent = 0;
};

REFERENCE_FONT RenderReference(const std::vector<uint8_t>& font, uint8_t pixelSize);
