#include "text/CTrueTypeAtlas.h"

#include <algorithm>
#include <cstddef>
#include <new>

#include FT_OUTLINE_H

#include "foundation/Types.h"

namespace {

constexpr uint32_t CODES = 256;
// Gap around every cell, and the first row and column of cells.
constexpr int32_t GAP = 3;
// Room for cells in one row.
constexpr int32_t ROW_WIDTH = CTrueTypeAtlas::WIDTH - GAP;
constexpr uint32_t MIN_HEIGHT = 16;
constexpr uint32_t MAX_HEIGHT = 32768;
constexpr int32_t MAX_CELL_HEIGHT = 255;
// Both u of every rectangle move this far to the left.
constexpr float U_SHIFT = 0.005f;
// Linear filtering reads half a texel around a rectangle, which lies 1.28 texels left of its
// cell: a cell at column x, w wide, samples columns x - 2 to x + w - 1. With cells one column
// apart, neighbours share one sampled column, which stays empty: a glyph keeps its coverage in
// the columns of its cell moved one to the left.
constexpr int32_t CELL_SPACING = 1;
constexpr int32_t KEPT_SHIFT = 1;
static_assert(U_SHIFT * CTrueTypeAtlas::WIDTH > 0.5f && U_SHIFT * CTrueTypeAtlas::WIDTH <= 1.5f,
              "the columns sampled around a cell");

// The library and a face, released together.
class CFreeTypeFace {
 public:
  CFreeTypeFace() : m_library(nullptr), m_face(nullptr) {}
  ~CFreeTypeFace() {
    if (m_face) FT_Done_Face(m_face);
    if (m_library) FT_Done_FreeType(m_library);
  }
  CFreeTypeFace(const CFreeTypeFace&) = delete;
  CFreeTypeFace& operator=(const CFreeTypeFace&) = delete;

  bool Start() { return FT_Init_FreeType(&m_library) == 0; }
  FT_Library Library() const { return m_library; }
  FT_Face* Face() { return &m_face; }
  // Only scalable, horizontal faces are laid out.
  bool Usable() const {
    const FT_Long needed = FT_FACE_FLAG_SCALABLE | FT_FACE_FLAG_HORIZONTAL;
    return m_face && (m_face->face_flags & needed) == needed;
  }

 private:
  FT_Library m_library;
  FT_Face m_face;
};

enum GLYPH_LOAD { GLYPH_RENDERED, GLYPH_MISSING, GLYPH_TOO_LARGE };

// A coverage this many texels wide or high cannot be shown in its cell.
bool TooLarge(FT_Pos width, FT_Pos rows) {
  return width > CTrueTypeAtlas::WIDTH || rows > MAX_CELL_HEIGHT;
}

// Loads and renders a code's glyph into the slot. An outline is measured before it is rendered:
// one far larger than any cell would cost the square of its size to render.
GLYPH_LOAD LoadRendered(FT_Face face, uint32_t code) {
  if (FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_DEFAULT) != 0) {
    return GLYPH_MISSING;
  }
  const FT_GlyphSlot slot = face->glyph;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    // Rounding to the pixel grid takes at most one texel off either size.
    if (TooLarge((box.xMax - box.xMin) / 64 - 1, (box.yMax - box.yMin) / 64 - 1)) {
      return GLYPH_TOO_LARGE;
    }
  }
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return GLYPH_MISSING;
  return TooLarge(slot->bitmap.width, slot->bitmap.rows) ? GLYPH_TOO_LARGE : GLYPH_RENDERED;
}

}  // namespace

CTrueTypeAtlas::CTrueTypeAtlas() : m_pPixels(nullptr), m_wHeight(0), m_tabRect{} {}

CTrueTypeAtlas::~CTrueTypeAtlas() { delete[] m_pPixels; }

int32_t CTrueTypeAtlas::BuildFromMemory(const void* data, uint32_t size, uint8_t pixelSize) {
  CFreeTypeFace face;
  if (!data || !face.Start()) return RESULT_FAILED;
  if (FT_New_Memory_Face(face.Library(), static_cast<const FT_Byte*>(data),
                         static_cast<FT_Long>(size), 0, face.Face()) != 0 ||
      !face.Usable()) {
    return RESULT_FAILED;
  }
  return Build(*face.Face(), pixelSize);
}

int32_t CTrueTypeAtlas::BuildFromFile(const char* path, uint8_t pixelSize) {
  CFreeTypeFace face;
  if (!path || !face.Start()) return RESULT_FAILED;
  if (FT_New_Face(face.Library(), path, 0, face.Face()) != 0 || !face.Usable()) {
    return RESULT_FAILED;
  }
  return Build(*face.Face(), pixelSize);
}

uint32_t CTrueTypeAtlas::HeightFor(uint32_t needed) {
  uint32_t height = MIN_HEIGHT;
  while (height < needed && height <= MAX_HEIGHT) height *= 2;
  return height;
}

int32_t CTrueTypeAtlas::Measure(FT_Face face, METRICS* metrics) {
  metrics->m_dwRows = 1;
  metrics->m_iAscent = 0;
  metrics->m_iDescent = 0;
  int32_t remaining = ROW_WIDTH;
  for (uint32_t c = 0; c < CODES; c++) {
    int32_t advance = 0;
    const GLYPH_LOAD load = LoadRendered(face, c);
    if (load == GLYPH_TOO_LARGE) return RESULT_FAILED;
    if (load == GLYPH_RENDERED) {
      const FT_GlyphSlot slot = face->glyph;
      advance = static_cast<int32_t>(slot->advance.x >> 6);
      const int32_t top = slot->bitmap_top;
      const int32_t below = static_cast<int32_t>(slot->bitmap.rows) - top;
      if (top > metrics->m_iAscent) metrics->m_iAscent = top;
      if (below > metrics->m_iDescent) metrics->m_iDescent = below;
    }
    const int32_t width = advance + GAP;
    if (advance < 0 || width > ROW_WIDTH) return RESULT_FAILED;
    metrics->m_tabWidth[c] = static_cast<uint8_t>(width);
    if (width > remaining) {
      remaining = ROW_WIDTH;
      metrics->m_dwRows++;
    }
    remaining -= width + CELL_SPACING;
  }
  return metrics->m_iAscent + metrics->m_iDescent > MAX_CELL_HEIGHT ? RESULT_FAILED : RESULT_OK;
}

int32_t CTrueTypeAtlas::Create(uint32_t height) {
  if (height > MAX_HEIGHT) return RESULT_FAILED;
  const size_t bytes = static_cast<size_t>(WIDTH) * height;
  uint8_t* const pixels = new (std::nothrow) uint8_t[bytes]();
  if (!pixels) return RESULT_FAILED;
  delete[] m_pPixels;
  m_pPixels = pixels;
  m_wHeight = static_cast<uint16_t>(height);
  return RESULT_OK;
}

void CTrueTypeAtlas::Place(FT_Face face, const METRICS& metrics) {
  const int32_t ascent = metrics.m_iAscent;
  const int32_t cellHeight = ascent + metrics.m_iDescent;
  const float height = static_cast<float>(m_wHeight);
  int32_t x = GAP;
  int32_t baseline = ascent + GAP;
  for (uint32_t c = 0; c < CODES; c++) {
    const int32_t width = metrics.m_tabWidth[c];
    if (width > WIDTH - x) {
      x = GAP;
      baseline += cellHeight + GAP;
    }
    const float u0 = static_cast<float>(x) / WIDTH;
    const float u1 = static_cast<float>(x + width) / WIDTH;
    const float vt = static_cast<float>(baseline - ascent) / height;
    const float vb = vt + static_cast<float>(cellHeight) / height;
    m_tabRect[c] = VECTOR4D(u0 - U_SHIFT, 1.0f - vt, u1 - U_SHIFT, 1.0f - vb);
    if (LoadRendered(face, c) == GLYPH_RENDERED) {
      const FT_GlyphSlot slot = face->glyph;
      CopyBitmap(slot->bitmap, x + slot->bitmap_left, baseline - slot->bitmap_top, x - KEPT_SHIFT,
                 x + width - KEPT_SHIFT);
    }
    x += width + CELL_SPACING;
  }
}

int32_t CTrueTypeAtlas::Build(FT_Face face, uint8_t pixelSize) {
  if (!face || FT_Set_Pixel_Sizes(face, pixelSize, 0) != 0) return RESULT_FAILED;
  METRICS metrics;
  if (Measure(face, &metrics) < 0) return RESULT_FAILED;
  const uint32_t needed =
      metrics.m_dwRows * static_cast<uint32_t>(metrics.m_iAscent + metrics.m_iDescent + GAP) +
      GAP;
  if (Create(HeightFor(needed)) < 0) return RESULT_FAILED;
  Place(face, metrics);
  return RESULT_OK;
}

void CTrueTypeAtlas::CopyBitmap(const FT_Bitmap& bitmap, int32_t column, int32_t row,
                                int32_t firstColumn, int32_t endColumn) {
  if (!m_pPixels || !bitmap.buffer || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return;
  const int32_t rows = static_cast<int32_t>(bitmap.rows);
  const int32_t width = static_cast<int32_t>(bitmap.width);
  const int32_t pitch = bitmap.pitch;
  const int32_t first = std::max<int32_t>(firstColumn, 0);
  const int32_t end = std::min<int32_t>(endColumn, WIDTH);
  for (int32_t j = 0; j < rows; j++) {
    const int32_t y = row + j;
    if (y < 0 || y >= m_wHeight) continue;
    // An upward flow (negative pitch) keeps its top row last in memory.
    const int32_t sourceRow = pitch >= 0 ? j : rows - 1 - j;
    const uint8_t* const source =
        bitmap.buffer + static_cast<ptrdiff_t>(sourceRow) * (pitch >= 0 ? pitch : -pitch);
    uint8_t* const target = m_pPixels + static_cast<size_t>(y) * WIDTH;
    for (int32_t k = 0; k < width; k++) {
      const int32_t x = column + k;
      if (x >= first && x < end) target[x] = source[k];
    }
  }
}
