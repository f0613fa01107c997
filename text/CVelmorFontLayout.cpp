// Text layout and drawing of CVelmorFont.

#include <cstring>

#include "engine3d/C3DObject.h"
#include "foundation/CMaths3D.h"
#include "foundation/SharedInfos.h"
#include "text/CVelmorFont.h"

namespace {

constexpr uint8_t LINE_FEED = 10;
constexpr uint8_t CARRIAGE_RETURN = 13;
constexpr float TEXT_DEPTH = 1.0f;
constexpr float SHADOW_X = 2.0f;
constexpr float SHADOW_Y = -2.0f;
constexpr uint32_t ALPHA_MASK = 0xFF000000u;

// The cast keeps codes 128 to 255 positive where char is signed, so that they can index the glyph
// table.
uint8_t CodeAt(const char* text, size_t i) { return static_cast<uint8_t>(text[i]); }

}  // namespace

// 0x80D8D800 becomes 0x80FFFF00. Zero bytes stay zero, so black is not changed by a highlight.
uint32_t GET_HIGH_LIGHT_COLOR(uint32_t color) {
  uint32_t result = color & ALPHA_MASK;
  for (uint32_t shift = 0; shift < 24; shift += 8) {
    if ((color >> shift) & 0xFF) result |= 0xFFu << shift;
  }
  return result;
}

// One non-zero coordinate is enough: a cell in the atlas corner at 0, 0 still has its far edges
// away from 0.
bool CVelmorFont::IsDefined(uint8_t code) const {
  const VECTOR4D& g = m_tabGlyph[code];
  return g.x != 0.0f || g.y != 0.0f || g.z != 0.0f || g.w != 0.0f;
}

// The share of m_vMaxCell.x times size: a glyph 0.035 wide with a maximum of 0.07 is 10 pixels
// wide at size 20. Callers test IsDefined first, because the maximum is still 0 while no glyph is
// stored.
float CVelmorFont::GlyphWidth(uint8_t code, float size) const {
  const VECTOR4D& g = m_tabGlyph[code];
  return (g.z - g.x) / m_vMaxCell.x * size;
}

// Skips the same characters as PreRender, so the measured width matches the drawn one. The height
// starts at one line: an empty text is 0 wide and one line high, and a single line feed at line
// height 20 makes it 40.
VECTOR3D CVelmorFont::CalculateRect(const char* text, float size, float lineHeight) const {
  VECTOR3D result(0.0f, lineHeight, 0.0f);
  float line = 0.0f;
  for (size_t i = 0; text[i] != '\0'; i++) {
    const uint8_t c = CodeAt(text, i);
    if (c == LINE_FEED) {
      line = 0.0f;
      result.y += lineHeight;
    } else if (c != CARRIAGE_RETURN && IsDefined(c)) {
      line += GlyphWidth(c, size);
      if (line > result.x) result.x = line;
    }
  }
  return result;
}

bool CVelmorFont::TestHighLight(const char*, const VECTOR3D& rect, uint8_t flags,
                                VECTOR3D* position, const VECTOR2D* touch,
                                uint16_t screenHeight) const {
  bool hit;
  // Inverts the turn made in SetGlyphQuad: layout y lies along screen x, and layout x runs up from
  // the bottom. On a 480 high screen a touch at y 100 is at 380 along the text.
  if (flags & TEXT_FLAG_ROTATE_90) {
    const float along = static_cast<float>(screenHeight) - touch->y;
    hit = position->y < touch->x && touch->x < position->y + rect.y && position->x < along &&
          along < position->x + rect.x;
  } else {
    hit = position->x < touch->x && touch->x < position->x + rect.x && position->y < touch->y &&
          touch->y < position->y + rect.y;
  }
  if (hit) position->z = 1.0f;
  return hit;
}

VECTOR3D CVelmorFont::RenderText(const char* text, const VECTOR3D* position, uint8_t flags,
                                 uint32_t color, float size, float lineHeight,
                                 const VECTOR2D* touch, const void* growTable, uint32_t stride) {
  const uint16_t screenHeight = m_pSharedInfos->m_wHeight;
  VECTOR3D r = *position;
  bool highlighted = false;
  // A text at a fixed position without touch needs no measuring pass.
  if (flags != 0 || touch) {
    const VECTOR3D rect = CalculateRect(text, size, lineHeight);
    if (flags != 0) {
      const bool rotated = (flags & TEXT_FLAG_ROTATE_90) != 0;
      const float across = rotated ? screenHeight : m_pSharedInfos->m_wWidth;
      const float down = rotated ? m_pSharedInfos->m_wWidth : screenHeight;
      if (flags & TEXT_FLAG_CENTER_X) {
        // When centring, position is an offset from the centred place: a 100 pixel text on a 320
        // wide screen with x 10 starts at 10 + 110 = 120. Right alignment ignores position's x.
        r.x = position->x + (across - rect.x) * 0.5f;
      } else if (flags & TEXT_FLAG_ALIGN_RIGHT) {
        r.x = across - rect.x;
      }
      if (flags & TEXT_FLAG_CENTER_Y) r.y = position->y + (down - rect.y) * 0.5f;
    }
    if (touch && TestHighLight(text, rect, flags, &r, touch, screenHeight)) {
      color = GET_HIGH_LIGHT_COLOR(color);
      // PreRender returns z 0, so the hit is remembered here and put into z at the end.
      highlighted = true;
    }
  }

  // A later batch may begin in mid-line, so the line start is kept apart from the pen for its line
  // feeds.
  const float startX = r.x;
  m_pszNextChar = text;
  // Runs at least once: an empty text builds an empty batch and still moves y down by one line.
  while (m_pszNextChar) {
    m_pszBatchText = text;
    r = PreRender(m_pszNextChar, startX, &r, flags, color, size, lineHeight, nullptr, growTable,
                  stride);
    PostRender(flags);
  }
  r.z = highlighted ? 1.0f : 0.0f;
  return r;
}

void CVelmorFont::SetGlyphQuad(uint32_t k, uint8_t code, const VECTOR3D& pen, float width,
                               float height, uint8_t flags, uint32_t color,
                               const float* grow) const {
  const bool rotated = (flags & TEXT_FLAG_ROTATE_90) != 0;
  // Growth along the layout's x and y: dx always acts along the screen's x axis.
  const float growX = grow ? (rotated ? grow[1] : grow[0]) : 0.0f;
  const float growY = grow ? (rotated ? grow[0] : grow[1]) : 0.0f;
  // Growth acts on both sides: a dx of 2 makes an unrotated quad 4 pixels wider, while the pen's
  // advance stays the same.
  const float left = pen.x - growX;
  const float right = pen.x + width + growX;
  const float top = pen.y - growY;
  const float bottom = pen.y + height + growY;

  const VECTOR4D& g = m_tabGlyph[code];
  struct CORNER {
    float x, y, u, v;
  };
  // Two triangles sharing the edge from top right to bottom left. The shared corners are repeated
  // because the mesh's indices simply count up.
  const CORNER corners[6] = {
      {left, top, g.x, g.y},    {right, top, g.z, g.y}, {left, bottom, g.x, g.w},
      {left, bottom, g.x, g.w}, {right, top, g.z, g.y}, {right, bottom, g.z, g.w},
  };
  const float screenHeight = m_pSharedInfos->m_wHeight;
  const VECTOR3D noNormal(0.0f, 0.0f, 0.0f);
  for (uint32_t i = 0; i < 6; i++) {
    const CORNER& c = corners[i];
    const VECTOR3D at =
        rotated ? VECTOR3D(c.y, screenHeight - c.x, TEXT_DEPTH) : VECTOR3D(c.x, c.y, TEXT_DEPTH);
    m_pTextObject->SetVertex(k + i, at, color, VECTOR2D(c.u, c.v), noNormal, 0);
  }
}

VECTOR3D CVelmorFont::PreRender(const char* text, float startX, VECTOR3D* pen, uint8_t flags,
                                uint32_t color, float size, float lineHeight, const VECTOR2D*,
                                const void* growTable, uint32_t stride) {
  C3DObject* const mesh = m_pTextObject;
  size_t n = strlen(text);
  float advance = lineHeight;
  m_pszNextChar = text;
  // A cut batch is not the end of the text, so it adds no line height. Twenty characters make
  // batches of 16 and 4; exactly 16 make one final batch.
  if (n > FONT_BATCH_CHARS) {
    n = FONT_BATCH_CHARS;
    advance = 0.0f;
  }
  const bool grows = (flags & TEXT_FLAG_GLYPH_GROW) && growTable;
  uint32_t k = 0;
  if (mesh) {
    // A colour whose alpha byte is 0, such as 0x00FFFFFF, is drawn without RENDER_ALPHA.
    if (color & ALPHA_MASK) {
      mesh->m_dwRenderFlags |= RENDER_ALPHA;
    } else {
      mesh->m_dwRenderFlags &= ~RENDER_ALPHA;
    }
    mesh->BeginConstruct();
  }
  for (size_t i = 0; i < n; i++) {
    const uint8_t c = CodeAt(text, i);
    if (c == LINE_FEED) {
      pen->y += lineHeight;
      pen->x = startX;
      continue;
    }
    // A skipped character takes one of the batch's 16 places but adds no vertices and does not
    // move the pen.
    if (c == CARRIAGE_RETURN || !IsDefined(c)) continue;
    const float width = GlyphWidth(c, size);
    float grow[2];
    // stride counts bytes: with 8, code 65 is read at byte 520. Copying bytes works even where a
    // stride leaves the floats unaligned.
    if (grows)
      memcpy(grow, static_cast<const uint8_t*>(growTable) + static_cast<size_t>(c) * stride,
             sizeof(grow));
    if (mesh) SetGlyphQuad(k, c, *pen, width, lineHeight, flags, color, grows ? grow : nullptr);
    k += 6;
    pen->x += width;
  }
  if (mesh) {
    const uint32_t glyphs = k / 6;
    // The range covers just the glyphs written: 5 of them give 30 vertices and 10 triangles, which
    // leaves out what a longer batch left behind them.
    mesh->SetSubObjParsingEx(0, 0, k, 0, k, 2 * glyphs, PRIMITIVE_TRIANGLE_LIST, CULL_CW,
                             SUBOBJ_ALL);
    mesh->EndConstruct(true);
  }
  m_pszNextChar += n;
  // The null pointer ends the loop in RenderText.
  if (*m_pszNextChar == '\0') m_pszNextChar = nullptr;
  return VECTOR3D(pen->x, pen->y + advance, 0.0f);
}

void CVelmorFont::PostRender(uint8_t flags) {
  C3DObject* const mesh = m_pTextObject;
  m_pszBatchText = nullptr;
  if (!mesh) return;
  CMaths3D* const maths = m_pSharedInfos->m_pMaths3D;
  // The shadow is the same batch drawn first, shifted by (2, -2) and with RENDER_LIGHTING set for
  // this pass alone.
  if (flags & TEXT_FLAG_SHADOW) {
    mesh->m_dwRenderFlags |= RENDER_LIGHTING;
    maths->_MATRIX3DIdentity(mesh->m_pMatrix);
    maths->_MATRIX3DTranslationXYZ(mesh->m_pMatrix, SHADOW_X, SHADOW_Y, 0.0f);
    mesh->Render(SUBOBJ_ALL);
    mesh->m_dwRenderFlags &= ~RENDER_LIGHTING;
  }
  // Also removes the shadow's shift, so the text itself lands on its laid-out position.
  maths->_MATRIX3DIdentity(mesh->m_pMatrix);
  mesh->Render(SUBOBJ_ALL);
}
