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

enum class EFace : uint32_t { Sans, SansBold, SerifBold, Count };

enum class EAlign : uint32_t { Left, Centre, Right };

struct STextStyle {
  EFace face;
  float capHeight;  // height of the capitals in design units
  SColor color;
  float squeeze = 1.0f;                            // horizontal scale of the letters
  float tracking = 0.0f;                           // extra space between letters in design units
  SColor shadow = SColor{0.0f, 0.0f, 0.0f, 0.0f};  // drawn first, when not transparent
  float shadowOffset = 0.0f;                       // down and to the right, in design units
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
  float MeasureText(const char* text, const STextStyle& style) const;

  // How far below the top of the capitals the ink of text reaches: the cap height, or more
  // for letters that descend below the baseline.
  float InkBottom(const char* text, const STextStyle& style) const;

  // The style with its letters narrowed, when needed, so that text fits in maxWidth.
  STextStyle Fitted(const char* text, const STextStyle& style, float maxWidth) const;

  // One line of ASCII text whose capitals span top .. top + capHeight; x is the left end,
  // the centre or the right end of the line according to align.
  void DrawText(CCanvas& canvas, const char* text, float x, float top, EAlign align,
                const STextStyle& style) const;

  // One glyph scaled so that its ink is height units tall, its ink centred on (cx, cy),
  // turned by half a turn when rotate180 is set.
  void DrawSymbol(CCanvas& canvas, uint32_t codepoint, EFace face, float cx, float cy, float height,
                  const SColor& color, bool rotate180) const;

 private:
  struct SGlyphPlacement {
    float unitX;    // canvas pixels per font unit along x (negative: mirrored)
    float unitY;    // canvas pixels per font unit along y, upwards (negative: mirrored)
    float originX;  // canvas pixel of the glyph origin
    float originY;
  };

  void DrawLine(CCanvas& canvas, const char* text, float left, float top, const STextStyle& style,
                const SColor& color) const;
  void Rasterize(CCanvas& canvas, FT_Face face, uint32_t glyph, const SGlyphPlacement& at,
                 const SColor& color) const;
  float CapHeightUnits(EFace face) const { return m_fCapHeight[static_cast<uint32_t>(face)]; }
  FT_Face Face(EFace face) const { return m_tabFace[static_cast<uint32_t>(face)]; }
  // Advance and kerning in font units.
  float Advance(FT_Face face, uint32_t glyph) const;
  float Kerning(FT_Face face, uint32_t previous, uint32_t glyph) const;

  FT_Library m_library = nullptr;
  FT_Face m_tabFace[static_cast<uint32_t>(EFace::Count)] = {};
  float m_fCapHeight[static_cast<uint32_t>(EFace::Count)] = {};
};

// The four suit symbols, in the game's suit order: hearts, diamonds, clubs, spades.
constexpr uint32_t SUIT_SYMBOL[4] = {0x2665, 0x2666, 0x2663, 0x2660};
