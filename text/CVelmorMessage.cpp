/*
 * Shows a message box of title, text and one to four stacked buttons over a still capture of the
 * screen, with animated opening and closing. Load builds the four meshes; PrepareDialogMessage
 * then measures the texts and shapes the frame and button meshes, and PrepareFadeIn captures the
 * screen and starts the animation. From then on FrameMove moves m_fProgress and the transparency,
 * while Render draws from back to front and tests the buttons against the touch. PrepareFadeOut
 * runs the progress back to 0, which IsAnimationFinish reports. Font, title, text and labels are
 * kept as pointers, so they have to outlive the display of the box.
 */
#include "text/CVelmorMessage.h"

#include <initializer_list>

#include "engine3d/C3DEngine.h"
#include "foundation/CMaths3D.h"
#include "foundation/SharedInfos.h"
#include "text/Bounce.h"
#include "text/CVelmorFont.h"

// Labels by button position, used when PrepareDialogMessage gets no table: button i shows entry i.
const char* const g_tabButtonString[MESSAGE_MAX_BUTTONS] = {"OK", "YES", "NO", "CANCEL"};

namespace {

constexpr uint32_t MESH_FLAGS = OBJECT_SCREEN | OBJECT_INDEX_16;
constexpr uint32_t MESH_RENDER_FLAGS = RENDER_TFACTOR_ALPHA | RENDER_ONE_TEXTURE |
                                      RENDER_STATE_BLOCK | RENDER_COLOR_MATERIAL | RENDER_ALPHA |
                                      RENDER_LIGHTS;
constexpr uint32_t QUAD_VERTICES = 4;
constexpr uint32_t FRAME_QUADS = 9;
constexpr uint32_t FRAME_ROWS = 3;
constexpr uint32_t BUTTON_QUADS = 3;
constexpr uint32_t SLICE_COLUMNS = 3;
constexpr uint32_t WHITE = 0xFFFFFFFFu;
constexpr uint32_t RGB_MASK = 0x00FFFFFFu;
// Dialog height beyond its texts, in line heights, by type.
constexpr float SPACING[MESSAGE_MAX_BUTTONS] = {6.5f, 9.0f, 11.5f, 14.0f};
// Fade progress per time-factor unit.
constexpr float FADE_RATE = 100.0f;

float Larger(float a, float b) { return a > b ? a : b; }

}  // namespace

CVelmorMessage::CVelmorMessage(SHARED_INFOS* sharedInfos)
    : m_pSharedInfos(sharedInfos),
      m_pDlgObject(nullptr),
      m_pButtonObject(nullptr),
      m_pBackgroundObject(nullptr),
      m_pBlankObject(nullptr),
      m_pBlankTexture(nullptr),
      m_bState(MESSAGE_NO_BUTTON),
      m_bType(MESSAGE_TYPE_ONE_BUTTON),
      m_vLabelSize{},
      m_vTitleSize{},
      m_vTextSize{},
      m_pFont(nullptr),
      m_bFlags(0),
      m_dwColor(0xFFD8D800u),
      m_fSize(20.0f),
      m_fLineHeight(20.0f),
      m_pTitle(nullptr),
      m_pText(nullptr),
      m_pLabels(g_tabButtonString),
      m_fWidth(0.0f),
      m_fHeight(0.0f),
      m_fBorder(0.0f),
      m_fProgress(0.0f),
      m_bFadeOut(0),
      m_bAnimate(0) {}

// Releases nothing: the meshes and the capture texture are deleted in Unload.
CVelmorMessage::~CVelmorMessage() = default;

// Builds a mesh of separate quads, each its own sub-object so that it can carry its own texture.
// Quad k owns vertices 4k to 4k + 3 as a strip: top left, top right, bottom left, bottom right.
// corners has to hold 4 entries per quad; when it is null the vertices are zeroed and SetSlices
// fills them later. Returns null without an engine or mesh.
C3DObject* CVelmorMessage::CreateQuads(uint32_t quads, const QUAD_CORNER* corners,
                                       bool finalize) const {
  C3DEngine* const engine = eGet3DEngine(m_pSharedInfos);
  C3DObject* const mesh = engine ? engine->Create3DObject(MESH_FLAGS, MESH_RENDER_FLAGS) : nullptr;
  if (!mesh) return nullptr;
  const uint32_t vertices = quads * QUAD_VERTICES;
  const VECTOR3D zero(0.0f, 0.0f, 0.0f);
  mesh->InitConstruct(quads, vertices, vertices);
  mesh->BeginConstruct();
  mesh->SetIndexIncrementaly();
  for (uint32_t v = 0; v < vertices; v++) {
    if (corners) {
      const QUAD_CORNER& c = corners[v];
      mesh->SetVertex(v, VECTOR3D(c.m_fX, c.m_fY, 0.0f), WHITE, VECTOR2D(c.m_fU, c.m_fV), zero, 0);
    } else {
      mesh->SetVertex(v, zero, 0, VECTOR2D(0.0f, 0.0f), zero, 0);
    }
  }
  for (uint32_t k = 0; k < quads; k++) {
    mesh->SetSubObjParsingEx(k, 0, QUAD_VERTICES, k * QUAD_VERTICES, QUAD_VERTICES, 2,
                             PRIMITIVE_TRIANGLE_STRIP, CULL_CW, SUBOBJ_ALL);
  }
  mesh->EndConstruct(finalize);
  return mesh;
}

// A failure returns at once and leaves the meshes made so far in their members, where Unload finds
// them.
int32_t CVelmorMessage::Load(MESSAGE_BOX_TEXTURES textures) {
  m_pDlgObject = CreateQuads(FRAME_QUADS, nullptr, false);
  if (!m_pDlgObject) return RESULT_FAILED;
  // The nine frame textures have to follow DLG_UPPER_LEFT row by row, left to right, because
  // SetSlices numbers its quads as row x 3 + column. The three button textures follow BUTTON_LEFT
  // in the same way.
  for (uint32_t k = 0; k < FRAME_QUADS; k++) {
    m_pDlgObject->SetOneTexture(textures[DLG_UPPER_LEFT + k], k, 0);
  }

  m_pButtonObject = CreateQuads(BUTTON_QUADS, nullptr, false);
  if (!m_pButtonObject) return RESULT_FAILED;
  for (uint32_t k = 0; k < BUTTON_QUADS; k++) {
    m_pButtonObject->SetOneTexture(textures[BUTTON_LEFT + k], k, 0);
  }

  const float w = m_pSharedInfos->m_wWidth;
  const float h = m_pSharedInfos->m_wHeight;
  // The background picture lies turned a quarter turn across the screen.
  const QUAD_CORNER background[QUAD_VERTICES] = {
      {0.0f, 0.0f, 1.0f, 0.0f}, {w, 0.0f, 1.0f, 1.0f}, {0.0f, h, 0.0f, 0.0f}, {w, h, 0.0f, 1.0f}};
  m_pBackgroundObject = CreateQuads(1, background, true);
  if (!m_pBackgroundObject) return RESULT_FAILED;
  m_pBackgroundObject->SetTexture(textures[DLG_BACKGROUND], SUBOBJ_ALL, 0);

  // The capture is the lower-left 512 x 512 of the frame buffer: a 320 x 480 screen is its
  // left 0.625 and its top from 0.0625 down.
  const ORIENTATION orientation = m_pSharedInfos->m_eOrientation;
  const bool landscape =
      orientation == ORIENTATION_LANDSCAPE_MINUS_90 || orientation == ORIENTATION_LANDSCAPE_PLUS_90;
  // Compares with the whole mask, so a device that has just some of its bits does not match.
  const bool gles =
      (m_pSharedInfos->m_tabDevice[0].m_dwID & DEVICE_ID_OPENGLES) == DEVICE_ID_OPENGLES;
  // In a 512 x 512 capture a 320 x 480 screen ends at 320 / 512 = 0.625, and its top lies (512 -
  // 480) / 512 = 0.0625 down. Other devices use the full texture.
  const float right = gles ? 0.625f : 1.0f;
  const float top = gles ? 0.0625f : 0.0f;
  const QUAD_CORNER landscapeBackdrop[QUAD_VERTICES] = {
      {0.0f, 0.0f, right, top}, {w, 0.0f, right, 1.0f}, {0.0f, h, 0.0f, top}, {w, h, 0.0f, 1.0f}};
  const QUAD_CORNER uprightBackdrop[QUAD_VERTICES] = {
      {0.0f, 0.0f, 0.0f, top}, {w, 0.0f, right, top}, {0.0f, h, 0.0f, 1.0f}, {w, h, right, 1.0f}};
  m_pBlankObject = CreateQuads(1, landscape ? landscapeBackdrop : uprightBackdrop, true);
  if (!m_pBlankObject) return RESULT_FAILED;
  // Kept apart from the mesh because PrepareFadeIn captures into this texture and Unload deletes
  // it.
  m_pBlankTexture = textures[DLG_BLANK];
  m_pBlankObject->SetTexture(m_pBlankTexture, SUBOBJ_ALL, 0);
  return RESULT_OK;
}

int32_t CVelmorMessage::Unload() {
  C3DEngine* const engine = eGet3DEngine(m_pSharedInfos);
  // Iterating over the members' addresses lets the loop clear them too. Render then returns early,
  // and a second Unload finds nothing to delete. Without an engine the pointers are dropped with
  // no deletion.
  for (C3DObject** mesh :
       {&m_pDlgObject, &m_pButtonObject, &m_pBackgroundObject, &m_pBlankObject}) {
    if (engine && *mesh) engine->Delete3DObject(*mesh);
    *mesh = nullptr;
  }
  if (engine && m_pBlankTexture) engine->DeleteTexture(m_pBlankTexture);
  m_pBlankTexture = nullptr;
  return RESULT_OK;
}

// Needs Load first: with no meshes the sizes are still computed, but SetSlices has nothing to
// shape. labels, when given, has to hold type + 1 texts, since type 0 means one button.
int32_t CVelmorMessage::PrepareDialogMessage(const char* title, const char* text, uint8_t type,
                                             CVelmorFont* font, uint8_t flags, uint32_t color,
                                             float size, float lineHeight,
                                             const char* const* labels) {
  // Refused before any member changes, so the previous dialog stays intact. The type limit also
  // keeps the indexing of SPACING and m_vLabelSize within their four entries.
  if (type > MESSAGE_TYPE_FOUR_BUTTONS || !font || !title || !text) return RESULT_FAILED;
  m_pLabels = labels ? labels : g_tabButtonString;
  m_pFont = font;
  m_pTitle = title;
  m_pText = text;
  m_bType = type;
  m_bFlags = flags;
  m_dwColor = color;
  m_fSize = size;
  m_fLineHeight = lineHeight;
  m_vTitleSize = font->CalculateRect(title, size, lineHeight);
  m_vTextSize = font->CalculateRect(text, size, lineHeight);

  // White with the colour's own alpha, so the textures keep their colours: 0x80D8D800 gives
  // 0x80FFFFFF.
  const uint32_t vertexColor = color | RGB_MASK;
  m_fBorder = Larger(size, lineHeight);
  float width = Larger(m_vTitleSize.x, m_vTextSize.x);
  float height = m_vTitleSize.y + m_vTextSize.y;
  float labelHeight = 0.0f;
  for (uint32_t i = 0; i <= type; i++) {
    m_vLabelSize[i] = font->CalculateRect(m_pLabels[i], size, lineHeight);
    width = Larger(width, m_vLabelSize[i].x);
    height += m_vLabelSize[i].y;
    labelHeight = Larger(labelHeight, m_vLabelSize[i].y);
  }
  // The widest text plus one size on either side. With size and line height 20, texts 180 wide at
  // most and one line each, a one-button box is 180 + 40 = 220 wide and 60 + 6.5 x 20 = 190 high.
  m_fWidth = width + 2.0f * size;
  m_fHeight = height + SPACING[type] * lineHeight;

  // Buttons leave half a border free on both sides. In the same example the border is 20, so a
  // button is 200 wide and 20 + 40 = 60 high. The tallest label sets the height, because one mesh
  // serves for all the buttons.
  const float buttonWidth = m_fWidth - m_fBorder;
  const float buttonHeight = labelHeight + 2.0f * lineHeight;
  if (flags & TEXT_FLAG_ROTATE_90) {
    SetDlgRectInvertXY(m_fWidth, m_fHeight, m_fBorder, vertexColor);
    SetButtonRectInvertXY(buttonWidth, buttonHeight, m_fBorder, vertexColor);
  } else {
    SetDlgRect(m_fWidth, m_fHeight, m_fBorder, vertexColor);
    SetButtonRect(buttonWidth, buttonHeight, m_fBorder, vertexColor);
  }
  // Nothing but the backdrop shows before a fade starts.
  SetTFactors(0, 0);
  return RESULT_OK;
}

// Cuts a w x h rectangle into three columns and either three rows or one, centred on the place's
// origin. The outer columns, and the outer rows of a frame, stay b thick, so the borders are not
// stretched with the box. Each quad shows the whole of its own texture.
void CVelmorMessage::SetSlices(C3DObject* mesh, uint32_t rows, float w, float h, float b,
                               uint32_t color, const SLICE_PLACE& place) const {
  if (!mesh) return;
  // Column cuts measured from the left edge: w 220 and b 20 give 0, 20, 200 and 220, which
  // centring turns into -110, -90, 90 and 110.
  const float s[SLICE_COLUMNS + 1] = {0.0f, b, w - b, w};
  const float frameRows[FRAME_ROWS + 1] = {0.0f, b, h - b, h};
  const float singleRow[2] = {0.0f, h};
  const float* const t = rows == FRAME_ROWS ? frameRows : singleRow;
  const VECTOR3D noNormal(0.0f, 0.0f, 0.0f);
  mesh->BeginConstruct();
  for (uint32_t row = 0; row < rows; row++) {
    for (uint32_t column = 0; column < SLICE_COLUMNS; column++) {
      const uint32_t first = (row * SLICE_COLUMNS + column) * QUAD_VERTICES;
      for (uint32_t corner = 0; corner < QUAD_VERTICES; corner++) {
        // Bit 0 of the corner number selects the right edge and bit 1 the bottom edge, which
        // yields the strip order that CreateQuads set up.
        const uint32_t right = corner & 1;
        const uint32_t bottom = corner >> 1;
        const float ps = s[column + right];
        const float pt = t[row + bottom];
        // The inverted case swaps the axes and flips the former x, the same quarter turn that
        // SetGlyphQuad gives rotated text, so box and labels stay aligned.
        const VECTOR3D at = place.m_bInvert ? VECTOR3D(place.m_fOriginX + (pt - h / 2.0f),
                                                       place.m_fOriginY + (w / 2.0f - ps), 0.0f)
                                            : VECTOR3D(place.m_fOriginX + (ps - w / 2.0f),
                                                       place.m_fOriginY + (pt - h / 2.0f), 0.0f);
        mesh->SetVertex(first + corner, at, color,
                        VECTOR2D(static_cast<float>(right), static_cast<float>(bottom)), noNormal,
                        0);
      }
    }
  }
  mesh->EndConstruct(false);
}

// Built around 0, 0 because Render moves the frame to the screen centre with its matrix; the
// scaling of the opening then acts about the box's own middle.
void CVelmorMessage::SetDlgRect(float width, float height, float border, uint32_t color) {
  SetSlices(m_pDlgObject, FRAME_ROWS, width, height, border, color, {0.0f, 0.0f, false});
}

void CVelmorMessage::SetDlgRectInvertXY(float width, float height, float border, uint32_t color) {
  SetSlices(m_pDlgObject, FRAME_ROWS, width, height, border, color, {0.0f, 0.0f, true});
}

// Built around the screen centre, unlike the frame: RenderButtons puts only the button's offset
// from that centre into the matrix.
void CVelmorMessage::SetButtonRect(float width, float height, float border, uint32_t color) {
  SetSlices(m_pButtonObject, 1, width, height, border, color,
            {m_pSharedInfos->m_wWidth / 2.0f, m_pSharedInfos->m_wHeight / 2.0f, false});
}

void CVelmorMessage::SetButtonRectInvertXY(float width, float height, float border,
                                           uint32_t color) {
  SetSlices(m_pButtonObject, 1, width, height, border, color,
            {m_pSharedInfos->m_wWidth / 2.0f, m_pSharedInfos->m_wHeight / 2.0f, true});
}

// The screen capture is left out on purpose of the fade: it has no factor here and keeps covering
// the screen behind the box.
void CVelmorMessage::SetTFactors(uint8_t dialog, uint8_t others) {
  if (m_pDlgObject) m_pDlgObject->SetTFactor(dialog);
  if (m_pButtonObject) m_pButtonObject->SetTFactor(others);
  if (m_pBackgroundObject) m_pBackgroundObject->SetTFactor(others);
}

// Progress as a byte, limited to the alpha of the colour: at 0.5 it is 127, and with a colour
// alpha of 64 the result stops at 64. FrameMove keeps the progress within 0 to 1, so the
// conversion cannot overflow.
uint8_t CVelmorMessage::FadeAlpha() const {
  const uint32_t capped = m_dwColor >> 24;
  const uint32_t alpha = static_cast<uint32_t>(m_fProgress * 255.0f);
  return static_cast<uint8_t>(alpha < capped ? alpha : capped);
}

void CVelmorMessage::FrameMove() {
  if (!m_bAnimate) return;
  // A time factor of 0.0005 gives a step of 0.05, hence about 20 frames for a whole fade.
  const float step = FADE_RATE * static_cast<float>(m_pSharedInfos->m_dTimeFactor);
  if (m_bFadeOut) {
    m_fProgress -= step;
    // Clamping to exactly 0 matters: IsAnimationFinish compares with 0. The factors are still set
    // after the clamp, so the last step leaves them at 0.
    if (m_fProgress < 0.0f) {
      m_fProgress = 0.0f;
      m_bAnimate = 0;
    }
    const uint8_t alpha = FadeAlpha();
    SetTFactors(alpha, alpha);
  } else {
    m_fProgress += step;
    // Ends at exactly 1, so the box rests at the end of its opening curve.
    if (m_fProgress > 1.0f) {
      m_fProgress = 1.0f;
      m_bAnimate = 0;
    }
    // The frame shows at the colour's own alpha at once: it grows instead of fading.
    SetTFactors(static_cast<uint8_t>(m_dwColor >> 24), FadeAlpha());
  }
}

// Offsets of the centres of title, text and buttons from the screen centre, along the layout's y
// axis. They are centres because RenderText centres a text vertically around the offset it is
// given.
CVelmorMessage::DIALOG_OFFSETS CVelmorMessage::Offsets() const {
  const float t = m_vTitleSize.y;
  const float x = m_vTextSize.y;
  const float l = m_fLineHeight;
  // Entries beyond the current type may be left over from an earlier dialog; the cases below use
  // just the heights of their own buttons.
  const float h0 = m_vLabelSize[0].y;
  const float h1 = m_vLabelSize[1].y;
  const float h2 = m_vLabelSize[2].y;
  const float h3 = m_vLabelSize[3].y;
  switch (m_bType) {
    // With all heights and the line height at 20, the title sits at -10 - 10 - 40 = -60, the text
    // at -20 and the button at 10 + 10 + 20 = 40, inside a box reaching from -95 to 95.
    case MESSAGE_TYPE_ONE_BUTTON:
      return {-t / 2 - x / 2 - 2 * l, -l, {h0 / 2 + x / 2 + l, 0.0f, 0.0f, 0.0f}};
    case MESSAGE_TYPE_TWO_BUTTONS:
      return {-t / 2 - x - 2.5f * l,
              -x / 2 - 1.5f * l,
              {h0 / 2 + l / 2, h0 / 2 + h1 + 3 * l, 0.0f, 0.0f}};
    case MESSAGE_TYPE_THREE_BUTTONS:
      return {-t / 2 - x - h0 / 2 - 4 * l,
              -x / 2 - h0 / 2 - 3 * l,
              {-l, h0 / 2 + h1 / 2 + 1.5f * l, h0 / 2 + h1 + h2 / 2 + 4 * l, 0.0f}};
    // Four buttons. With all heights at 20 they sit at -50, 20, 90 and 160: 70 apart for buttons
    // 60 high, which leaves gaps of 10.
    default:
      return {-t / 2 - x - h0 - 5 * l,
              -x / 2 - h0 - 4 * l,
              {-h0 / 2 - 2 * l, h1 / 2 + l / 2, h1 + h2 / 2 + 3 * l, h1 + h2 + h3 / 2 + 5.5f * l}};
  }
}

// Works relative to the screen centre, like the offsets. For a rotated box the buttons are stacked
// along screen x, so the two touch coordinates change roles.
bool CVelmorMessage::IsButtonHit(uint32_t button, float offset) const {
  const float halfWidth = m_pSharedInfos->m_wWidth / 2.0f;
  const float halfHeight = m_pSharedInfos->m_wHeight / 2.0f;
  const bool rotated = (m_bFlags & TEXT_FLAG_ROTATE_90) != 0;
  const float along =
      rotated ? m_pSharedInfos->m_fTouchX - halfWidth : m_pSharedInfos->m_fTouchY - halfHeight;
  const float across =
      rotated ? m_pSharedInfos->m_fTouchY - halfHeight : m_pSharedInfos->m_fTouchX - halfWidth;
  // For a label and line height of 20 the reach is 30, half of the 60 pixel button. The
  // comparisons are strict, so a touch exactly on the edge misses.
  const float reach = m_vLabelSize[button].y + m_fLineHeight / 2;
  const float side = (m_fWidth - m_fBorder) / 2;
  return offset - reach < along && along < offset + reach && -side < across && across < side;
}

// Draws the single button mesh once per button, moving its matrix between the draws, and records
// the touched one in m_bState.
void CVelmorMessage::RenderButtons(const DIALOG_OFFSETS& offsets, uint8_t textFlags,
                                   uint32_t textColor) {
  CMaths3D* const maths = m_pSharedInfos->m_pMaths3D;
  const bool rotated = (m_bFlags & TEXT_FLAG_ROTATE_90) != 0;
  for (uint32_t i = 0; i <= m_bType; i++) {
    const float y = offsets.m_fButton[i];
    // The mesh moves in screen coordinates, so a rotated box shifts it along x. The label below
    // keeps its layout offset in y, because RenderText does the turn itself.
    const VECTOR3D at = rotated ? VECTOR3D(y, 0.0f, 0.0f) : VECTOR3D(0.0f, y, 0.0f);
    maths->_MATRIX3DSetPosition(m_pButtonObject->m_pMatrix, &at);
    // The flag belongs to the shared mesh, so it is cleared first; otherwise a touched button
    // would pass its look on to the next one.
    m_pButtonObject->m_dwRenderFlags &= ~RENDER_LIGHTING;
    if (m_pSharedInfos->m_bTouchDown && IsButtonHit(i, y)) {
      m_pButtonObject->m_dwRenderFlags |= RENDER_LIGHTING;
      m_bState = static_cast<uint8_t>(i);
    }
    m_pButtonObject->Render(SUBOBJ_ALL);
    const VECTOR3D label(0.0f, y, 0.0f);
    m_pFont->RenderText(m_pLabels[i], &label, textFlags, textColor, m_fSize, m_fLineHeight, nullptr,
                        nullptr, 0);
  }
}

// Draws nothing until Load has created all four meshes. The order is back to front: capture,
// background, frame, then title, text and buttons on top.
void CVelmorMessage::Render() {
  if (!m_pDlgObject || !m_pButtonObject || !m_pBackgroundObject || !m_pBlankObject) return;
  CMaths3D* const maths = m_pSharedInfos->m_pMaths3D;
  m_pBlankObject->Render(SUBOBJ_ALL);
  m_pBackgroundObject->Render(SUBOBJ_ALL);

  MATRIX3D* const frame = m_pDlgObject->m_pMatrix;
  const VECTOR3D centre(m_pSharedInfos->m_wWidth / 2.0f, m_pSharedInfos->m_wHeight / 2.0f, 0.0f);
  // Starting from identity drops the scale of the opening frames, which a fade-out does not set
  // again.
  maths->_MATRIX3DIdentity(frame);
  maths->_MATRIX3DSetPosition(frame, &centre);
  if (!m_bFadeOut) maths->_MATRIX3DScaling(frame, BounceEaseOut(m_fProgress));
  m_pDlgObject->Render(SUBOBJ_ALL);
  // Cleared in each frame that is not fading out, so a button counts only while it is touched.
  // During a fade-out the last choice stays readable, unless another button is touched.
  if (!m_bFadeOut) m_bState = MESSAGE_NO_BUTTON;
  if (!m_pFont) return;

  // Texts fade with the progress alone and never reach alpha 0.
  uint32_t alpha = static_cast<uint32_t>(m_fProgress * 255.0f);
  // PreRender removes RENDER_ALPHA for a colour with alpha 0, so a progress of 0 would draw the
  // texts without it.
  if (alpha == 0) alpha = 1;
  const uint32_t textColor = (alpha << 24) | (m_dwColor & RGB_MASK);
  // Of the caller's flags only the rotation is passed on; both centrings are forced because the
  // offsets are distances from the centre.
  const uint8_t textFlags =
      TEXT_FLAG_CENTER_X | TEXT_FLAG_CENTER_Y | (m_bFlags & TEXT_FLAG_ROTATE_90);
  const DIALOG_OFFSETS offsets = Offsets();
  const VECTOR3D title(0.0f, offsets.m_fTitle, 0.0f);
  const VECTOR3D text(0.0f, offsets.m_fText, 0.0f);
  m_pFont->RenderText(m_pTitle, &title, textFlags, textColor, m_fSize, m_fLineHeight, nullptr,
                      nullptr, 0);
  m_pFont->RenderText(m_pText, &text, textFlags, textColor, m_fSize, m_fLineHeight, nullptr,
                      nullptr, 0);
  RenderButtons(offsets, textFlags, textColor);
}

// Has to run while the frame buffer still shows the scene that is to stay behind the box, since
// the capture is taken here. The transparency factors change at the next FrameMove.
void CVelmorMessage::PrepareFadeIn() {
  m_fProgress = 0.0f;
  m_bFadeOut = 0;
  m_bAnimate = 1;
  m_bState = MESSAGE_NO_BUTTON;
  if (m_pBlankTexture) m_pBlankTexture->ScreenShot(0);
}

// Starts from full progress even if the opening had not ended, so the closing takes its whole
// length. m_bState is kept for the caller.
void CVelmorMessage::PrepareFadeOut() {
  m_fProgress = 1.0f;
  m_bFadeOut = 1;
  m_bAnimate = 1;
}

// Reports the end of a fade-out only; a finished opening still gives 0.
uint8_t CVelmorMessage::IsAnimationFinish() { return m_bFadeOut && m_fProgress == 0.0f ? 1 : 0; }

uint8_t CVelmorMessage::GetType() { return m_bType; }

// The index of the button found touched by Render, counted from 0, or MESSAGE_NO_BUTTON.
uint8_t CVelmorMessage::GetState() { return m_bState; }
