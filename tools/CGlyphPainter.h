#pragma once
// Letters and symbols drawn with FreeType from the installed DejaVu fonts. Sizes are given
// as the height of the capitals (or of a symbol's ink) in design units, and glyphs are
// placed with sub-pixel precision, so a picture looks the same at any canvas scale.

#include <cstdint>
#include <string>

#include "tools/CCanvas.h"
#include "tools/Color.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

enum FONT_FACE : uint32_t {
  FONT_FACE_SANS,
  FONT_FACE_SANS_BOLD,
  FONT_FACE_SERIF_BOLD,
  FONT_FACE_COUNT
};

enum TEXT_ALIGN : uint32_t { TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE, TEXT_ALIGN_RIGHT };

struct TEXT_STYLE {
  FONT_FACE m_eFace;
  float m_fCapHeight;  // height of the capitals in design units
  COLOR m_color;
  float m_fSqueeze = 1.0f;   // horizontal scale of the letters
  float m_fTracking = 0.0f;  // extra space between letters in design units
  COLOR m_colorShadow = COLOR{0.0f, 0.0f, 0.0f, 0.0f};  // drawn first, when not transparent
  float m_fShadowOffset = 0.0f;                         // down and to the right, in design units
};

class CGlyphPainter {
 public:
  CGlyphPainter() = default;
  ~CGlyphPainter();
  CGlyphPainter(const CGlyphPainter&) = delete;
  CGlyphPainter& operator=(const CGlyphPainter&) = delete;

  // Opens the fonts from fontDir; RESULT_FAILED (with a message on stderr) when one is
  // missing, has no suit symbols or is not laid out on the expected grid.
  int32_t Load(const std::string& fontDir);

  // Width of one line of ASCII text in design units.
  float MeasureText(const char* text, const TEXT_STYLE& style) const;

  // How far below the top of the capitals the ink of text reaches: the cap height, or more
  // for letters that descend below the baseline.
  float InkBottom(const char* text, const TEXT_STYLE& style) const;

  // The style with its letters narrowed, when needed, so that text fits in maxWidth.
  TEXT_STYLE Fitted(const char* text, const TEXT_STYLE& style, float maxWidth) const;

  // One line of ASCII text whose capitals span top .. top + style.m_fCapHeight; x is the left
  // end, the centre or the right end of the line according to align.
  void DrawText(CCanvas& canvas, const char* text, float x, float top, TEXT_ALIGN align,
                const TEXT_STYLE& style) const;

  // One glyph scaled so that its ink is height units tall, its ink centred on (cx, cy),
  // turned by half a turn when rotate180 is set.
  void DrawSymbol(CCanvas& canvas, uint32_t codepoint, FONT_FACE face, float cx, float cy,
                  float height, const COLOR& color, bool rotate180) const;

 private:
  struct GLYPH_PLACEMENT {
    float m_fUnitX;    // canvas pixels per font unit along x (negative: mirrored)
    float m_fUnitY;    // canvas pixels per font unit along y, upwards (negative: mirrored)
    float m_fOriginX;  // canvas pixel of the glyph origin
    float m_fOriginY;
  };

  void DrawLine(CCanvas& canvas, const char* text, float left, float top, const TEXT_STYLE& style,
                const COLOR& color) const;
  void Rasterize(CCanvas& canvas, FT_Face face, uint32_t glyph, const GLYPH_PLACEMENT& at,
                 const COLOR& color) const;
  float CapHeightUnits(FONT_FACE face) const { return m_tabCapHeight[face]; }
  FT_Face Face(FONT_FACE face) const { return m_tabFace[face]; }
  // Advance and kerning in font units.
  float Advance(FT_Face face, uint32_t glyph) const;
  float Kerning(FT_Face face, uint32_t previous, uint32_t glyph) const;

  FT_Library m_library = nullptr;
  FT_Face m_tabFace[FONT_FACE_COUNT] = {};
  float m_tabCapHeight[FONT_FACE_COUNT] = {};
};

// The four suit symbols, in the game's suit order: hearts, diamonds, clubs, spades.
constexpr uint32_t SUIT_SYMBOL[4] = {0x2665, 0x2666, 0x2663, 0x2660};
