#pragma once
// 8-bit text drawn from one glyph atlas: every byte code 0 to 255 may own a rectangle of the
// atlas. The atlas is built from a TrueType face with FreeType, or read from an image cut into
// equal cells whose use a FONT settings section describes. Texts are laid out in screen pixels
// and drawn through one 96-vertex mesh in batches of 16 characters.

#include <cstdint>

#include "foundation/ResPacker.h"
#include "foundation/Vectors.h"
#include "text/TextFlags.h"

class C3DObject;
class CTrueTypeAtlas;
class CUtilsParameters;
struct SHARED_INFOS;

// Glyph table size: one entry per byte code.
constexpr uint32_t FONT_GLYPH_COUNT = 256;
// Characters of one drawing batch, and the text mesh's vertices (six per glyph).
constexpr uint32_t FONT_BATCH_CHARS = 16;
constexpr uint32_t FONT_BATCH_VERTICES = FONT_BATCH_CHARS * 6;

// Every non-zero red, green or blue byte of an ARGB colour becomes 0xFF; alpha is kept.
uint32_t GET_HIGH_LIGHT_COLOR(uint32_t color);

class CVelmorFont {
 public:
  explicit CVelmorFont(SHARED_INFOS* sharedInfos);
  // Releases nothing: the owner calls Unload first.
  virtual ~CVelmorFont();

  CVelmorFont(const CVelmorFont&) = delete;
  CVelmorFont& operator=(const CVelmorFont&) = delete;

  // Creates the text mesh; must come before any atlas loader.
  virtual int32_t Load();
  virtual int32_t Unload();
  // Places the text (centred, right-aligned or at position; rotated with TEXT_FLAG_ROTATE_90),
  // highlights it when touch lies inside it and draws it. x: the pen after the last
  // character, y: where a following line would start, z: 1 when highlighted, else 0.
  // touch and growTable may be null; growTable holds (dx, dy) floats at code * stride.
  virtual VECTOR3D RenderText(const char* text, const VECTOR3D* position, uint8_t flags,
                              uint32_t color, float size, float lineHeight, const VECTOR2D* touch,
                              const void* growTable, uint32_t stride);
  virtual void FrameMove();
  virtual void Render();

  // Stores the rectangle (left u, top v, right u, bottom v) of a code below 256.
  void AddChar(uint16_t code, const VECTOR4D& rect);

  // TrueType atlas at pixelSize; RESULT_FAILED when the face cannot be used or the atlas
  // cannot be made. The name is not used.
  int32_t MakeFontTTFFromAddress(const char* name, const void* data, uint32_t size,
                                 uint8_t pixelSize);
  int32_t LoadFontTTFFromFile(const char* path, uint8_t pixelSize);
  // Reads the current package entry and builds its atlas.
  int32_t LoadFontTTFFromPacker(_RES_PACKER* packer, uint8_t pixelSize);

  // Bitmap-grid fonts: the image becomes the atlas, the FONT section of parameters names
  // each character's cell.
  int32_t LoadFontFromFileUtilsParameters(CUtilsParameters* parameters, const char* path);
  int32_t LoadFontFromPackerUtilsParameters(CUtilsParameters* parameters, _RES_PACKER* packer);
  int32_t MakeFontFromAddressUtilsParameters(CUtilsParameters* parameters, const char* name,
                                             void* data, uint32_t size);
  // Fills the glyph table from the FONT section with cells of the given size in texture units.
  int32_t ReadUtilsParameters(CUtilsParameters* parameters, float cellWidth, float cellHeight);

  // (width of the widest line, line height x number of lines, 0).
  VECTOR3D CalculateRect(const char* text, float size, float lineHeight) const;
  // Whether touch lies strictly inside the rectangle rect (width, height) at position; a hit
  // also sets position's z to 1.
  bool TestHighLight(const char* text, const VECTOR3D& rect, uint8_t flags, VECTOR3D* position,
                     const VECTOR2D* touch, uint16_t screenHeight) const;
  // Builds one batch of at most 16 characters of text into the mesh, the pen moving from
  // *pen; lines start at startX. Returns the pen, plus the line height when text ends here.
  VECTOR3D PreRender(const char* text, float startX, VECTOR3D* pen, uint8_t flags, uint32_t color,
                     float size, float lineHeight, const VECTOR2D* touch, const void* growTable,
                     uint32_t stride);
  // Draws the batch, with its shadow first under TEXT_FLAG_SHADOW.
  void PostRender(uint8_t flags);

 protected:
  SHARED_INFOS* m_pSharedInfos;
  // Atlas rectangle per code: x left u, y top v, z right u, w bottom v; all 0: undefined.
  VECTOR4D m_tabGlyph[FONT_GLYPH_COUNT];
  // x: widest glyph in u, y: tallest in v.
  VECTOR2D m_vMaxCell;
  const char* m_pszBatchText;
  const char* m_pszNextChar;
  C3DObject* m_pTextObject;

 private:
  bool IsDefined(uint8_t code) const;
  float GlyphWidth(uint8_t code, float size) const;
  // Writes the six vertices of the glyph quad at vertex k.
  void SetGlyphQuad(uint32_t k, uint8_t code, const VECTOR3D& pen, float width, float height,
                    uint8_t flags, uint32_t color, const float* grow) const;
  int32_t AttachAtlas(const CTrueTypeAtlas& atlas);
  // The grid's cell size in texture units, or RESULT_FAILED for a column or row count
  // outside 1 to 256.
  static int32_t ReadGridCells(CUtilsParameters* parameters, VECTOR2D* cell);
  // The common end of the grid loaders: a trace line naming the failed attach operation, or
  // the glyph table read from the FONT section.
  int32_t ReadGrid(CUtilsParameters* parameters, const VECTOR2D& cell, int32_t attached,
                   const char* operation, const char* name);
};
