/*
 * Opens a set of fonts through FreeType and draws text lines and single symbols from them onto a
 * canvas. Load has to succeed before anything is measured or drawn. Sizes are given as the height
 * of a capital letter in design units; the callers of Rasterize turn font units and design units
 * into canvas pixels, and it blends the glyph's coverage. FreeType keeps one glyph slot per face,
 * which a load overwrites, so the const methods still share changing state and must not run at the
 * same time on one painter.
 */
#include "tools/CGlyphPainter.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_BBOX_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/Types.h"

namespace {

// Entry i is loaded into m_tabFace[i]. The suit check in Load names entry 0 as the file behind
// FONT_FACE_SANS, so the order must match the FONT_FACE values.
const char* const FONT_FILE[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSerif-Bold.ttf"};

// Converts to FreeType's 16.16 fixed point: 1.0 becomes 65536, 0.5 becomes 32768.
FT_Fixed ToFixed(float v) { return static_cast<FT_Fixed>(std::lround(v * 65536.0f)); }

}  // namespace

CGlyphPainter::~CGlyphPainter() {
  // Faces go first, because closing the library also destroys the faces still open in it and would
  // leave these pointers dangling.
  for (FT_Face face : m_tabFace) {
    if (face != nullptr) FT_Done_Face(face);
  }
  if (m_library != nullptr) FT_Done_FreeType(m_library);
}

// May be called again: the library is kept and a face is closed before its file is reopened. After
// a failure the faces opened so far stay in place for the destructor or the next call to release.
int32_t CGlyphPainter::Load(const std::string& fontDir) {
  if (m_library == nullptr && FT_Init_FreeType(&m_library) != 0) {
    fprintf(stderr, "brivanta-pak: FreeType does not start\n");
    return RESULT_FAILED;
  }
  for (uint32_t i = 0; i < FONT_FACE_COUNT; ++i) {
    const std::string path = fontDir + "/" + FONT_FILE[i];
    if (m_tabFace[i] != nullptr) FT_Done_Face(m_tabFace[i]);
    // Cleared at once, so that a failed open leaves null here and not a closed face.
    m_tabFace[i] = nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(m_library, path.c_str(), 0, &face) != 0) {
      fprintf(stderr, "brivanta-pak: cannot open the font \"%s\"\n", path.c_str());
      return RESULT_FAILED;
    }
    // Stored before the checks below, so a face that fails them is still released later.
    m_tabFace[i] = face;
    // One font unit becomes one 26.6 unit, so outlines keep the font's own precision and
    // every placement is done by the transform.
    if (!FT_IS_SCALABLE(face) || FT_Set_Char_Size(face, 0, face->units_per_EM, 72, 72) != 0 ||
        face->size->metrics.x_scale != 0x10000 || face->size->metrics.y_scale != 0x10000) {
      fprintf(stderr, "brivanta-pak: the font \"%s\" cannot be scaled exactly\n", path.c_str());
      return RESULT_FAILED;
    }
    // Loaded unscaled, the height of H is in font units. It becomes the divisor that turns a
    // requested capital height into a scale, hence the demand for a positive value.
    if (FT_Load_Char(face, 'H', FT_LOAD_NO_SCALE) != 0 || face->glyph->metrics.height <= 0) {
      fprintf(stderr, "brivanta-pak: the font \"%s\" has no capital H\n", path.c_str());
      return RESULT_FAILED;
    }
    m_tabCapHeight[i] = static_cast<float>(face->glyph->metrics.height);
  }
  for (uint32_t symbol : SUIT_SYMBOL) {
    // Glyph index 0 means the font lacks the character. Only the sans face is checked for the
    // suits.
    if (FT_Get_Char_Index(Face(FONT_FACE_SANS), symbol) == 0) {
      fprintf(stderr, "brivanta-pak: the font \"%s\" has no suit symbol U+%04X\n", FONT_FILE[0],
              symbol);
      return RESULT_FAILED;
    }
  }
  return RESULT_OK;
}

float CGlyphPainter::Advance(FT_Face face, uint32_t glyph) const {
  FT_Fixed advance = 0;
  // With FT_LOAD_NO_SCALE the advance is in font units, not 16.16; if the call fails it stays 0.
  FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance);
  return static_cast<float>(advance);
}

float CGlyphPainter::Kerning(FT_Face face, uint32_t previous, uint32_t glyph) const {
  FT_Vector kerning{0, 0};
  // Index 0 marks the start of a line, where there is no pair to kern.
  if (previous != 0 && FT_HAS_KERNING(face)) {
    FT_Get_Kerning(face, previous, glyph, FT_KERNING_UNSCALED, &kerning);
  }
  return static_cast<float>(kerning.x);
}

float CGlyphPainter::MeasureText(const char* text, const TEXT_STYLE& style) const {
  FT_Face face = Face(style.m_eFace);
  // Design units per font unit. With capitals 1500 font units high and a cap height of 12 this is
  // 0.008 before the squeeze, so an advance of 1000 takes 8 units.
  const float unit = style.m_fCapHeight / CapHeightUnits(style.m_eFace) * style.m_fSqueeze;
  float width = 0.0f;
  uint32_t previous = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    // A byte is taken as one character code, so multi-byte UTF-8 would split into separate glyphs.
    // The cast keeps bytes above 127 from turning into huge codes.
    const uint32_t glyph = FT_Get_Char_Index(face, static_cast<unsigned char>(*c));
    width += (Kerning(face, previous, glyph) + Advance(face, glyph)) * unit;
    // Tracking goes between glyphs and is not squeezed. DrawLine moves its pen by the same rules,
    // and the two must change together for alignment to hold.
    if (previous != 0) width += style.m_fTracking;
    previous = glyph;
  }
  return width;
}

float CGlyphPainter::InkBottom(const char* text, const TEXT_STYLE& style) const {
  FT_Face face = Face(style.m_eFace);
  FT_Pos lowest = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    const uint32_t glyph = FT_Get_Char_Index(face, static_cast<unsigned char>(*c));
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
      continue;
    }
    FT_BBox ink;
    FT_Outline_Get_BBox(&face->glyph->outline, &ink);
    lowest = std::min(lowest, ink.yMin);
  }
  // Distance from the top of the capitals down to the lowest ink, at least the cap height since
  // lowest starts at the baseline. A descender of -300 with 1500-unit capitals and a cap height of
  // 12 gives 12 * 1.2 = 14.4.
  return style.m_fCapHeight * (1.0f - static_cast<float>(lowest) / CapHeightUnits(style.m_eFace));
}

TEXT_STYLE CGlyphPainter::Fitted(const char* text, const TEXT_STYLE& style, float maxWidth) const {
  TEXT_STYLE fitted = style;
  const float width = MeasureText(text, style);
  // Narrows the glyphs and keeps their height; text that already fits is unchanged. Without
  // tracking, a width of 50 against a limit of 40 multiplies the squeeze by 0.8.
  if (width > maxWidth && width > 0.0f) fitted.m_fSqueeze *= maxWidth / width;
  return fitted;
}

void CGlyphPainter::DrawText(CCanvas& canvas, const char* text, float x, float top,
                             TEXT_ALIGN align, const TEXT_STYLE& style) const {
  const float width = MeasureText(text, style);
  const float left =
      align == TEXT_ALIGN_LEFT ? x : (align == TEXT_ALIGN_CENTRE ? x - width * 0.5f : x - width);
  if (style.m_colorShadow.m_fAlpha > 0.0f) {
    DrawLine(canvas, text, left + style.m_fShadowOffset, top + style.m_fShadowOffset, style,
             style.m_colorShadow);
  }
  DrawLine(canvas, text, left, top, style, style.m_color);
}

void CGlyphPainter::DrawLine(CCanvas& canvas, const char* text, float left, float top,
                             const TEXT_STYLE& style, const COLOR& color) const {
  FT_Face face = Face(style.m_eFace);
  const float baseline = top + style.m_fCapHeight;
  const float unit = style.m_fCapHeight / CapHeightUnits(style.m_eFace);
  const float scale = canvas.Scale();
  float pen = left;
  uint32_t previous = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    const uint32_t glyph = FT_Get_Char_Index(face, static_cast<unsigned char>(*c));
    if (previous != 0)
      pen += Kerning(face, previous, glyph) * unit * style.m_fSqueeze + style.m_fTracking;
    const GLYPH_PLACEMENT at{unit * style.m_fSqueeze * scale, unit * scale, pen * scale,
                             baseline * scale};
    Rasterize(canvas, face, glyph, at, color);
    pen += Advance(face, glyph) * unit * style.m_fSqueeze;
    previous = glyph;
  }
}

void CGlyphPainter::DrawSymbol(CCanvas& canvas, uint32_t codepoint, FONT_FACE faceName, float cx,
                               float cy, float height, const COLOR& color, bool rotate180) const {
  FT_Face face = Face(faceName);
  const uint32_t glyph = FT_Get_Char_Index(face, codepoint);
  if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0 ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
    return;
  }
  FT_BBox ink;
  FT_Outline_Get_BBox(&face->glyph->outline, &ink);
  if (ink.yMax <= ink.yMin) return;
  const float scale = canvas.Scale();
  // Here height is that of the symbol's own ink, not of a capital letter. Ink from -200 to 1300
  // drawn 15 high at scale 2 gives 0.02 pixels per font unit.
  const float unit = height / static_cast<float>(ink.yMax - ink.yMin) * scale;
  const float inkX = static_cast<float>(ink.xMin + ink.xMax) * 0.5f * unit;
  const float inkY = static_cast<float>(ink.yMin + ink.yMax) * 0.5f * unit;
  // Negating both axes is a half turn, not a mirror image.
  const float turn = rotate180 ? -1.0f : 1.0f;
  // The ink centre, turned with the glyph, lands on (cx, cy).
  const GLYPH_PLACEMENT at{turn * unit, turn * unit, cx * scale - turn * inkX,
                           cy * scale + turn * inkY};
  Rasterize(canvas, face, glyph, at, color);
}

void CGlyphPainter::Rasterize(CCanvas& canvas, FT_Face face, uint32_t glyph,
                              const GLYPH_PLACEMENT& at, const COLOR& color) const {
  // A font point (fx, fy) lands on canvas (originX + unitX fx, originY - unitY fy); FreeType
  // works with y up, in 26.6 units that equal font units here.
  FT_Matrix matrix{ToFixed(64.0f * at.m_fUnitX), 0, 0, ToFixed(64.0f * at.m_fUnitY)};
  FT_Vector delta{static_cast<FT_Pos>(std::lround(at.m_fOriginX * 64.0f)),
                  static_cast<FT_Pos>(std::lround(-at.m_fOriginY * 64.0f))};
  FT_Set_Transform(face, &matrix, &delta);
  const bool drawn = FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
                     FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0;
  // The transform stays with the face, so it is reset even when drawing failed; otherwise later
  // outline measurements on that face would come out transformed.
  FT_Set_Transform(face, nullptr, nullptr);
  if (!drawn) return;
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return;
  const int32_t left = face->glyph->bitmap_left;
  // The origin is already in the transform, so the bitmap offsets are canvas positions. FreeType
  // counts top upwards, hence the sign: a bitmap_top of -45 is row 45.
  const int32_t top = -face->glyph->bitmap_top;
  for (uint32_t row = 0; row < bitmap.rows; ++row) {
    // Rows are pitch bytes apart, which can differ from the width and can be negative, so the
    // product is formed in a signed type.
    const unsigned char* line = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
    for (uint32_t col = 0; col < bitmap.width; ++col) {
      if (line[col] == 0) continue;
      canvas.Blend(left + static_cast<int32_t>(col), top + static_cast<int32_t>(row), color,
                   static_cast<float>(line[col]) / 255.0f);
    }
  }
}
