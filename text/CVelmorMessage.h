#pragma once
// Modal message box: a title, a text and one to four buttons in a nine-slice frame, over
// a capture of the scene, opened with a bouncing fade-in and closed with a fade-out.

#include <cstdint>

#include "foundation/Vectors.h"

class C3DObject;
class C3DTexture;
class CVelmorFont;
struct SHARED_INFOS;

// Dialog types: the number of buttons minus one.
constexpr uint8_t MESSAGE_TYPE_ONE_BUTTON = 0;
constexpr uint8_t MESSAGE_TYPE_TWO_BUTTONS = 1;
constexpr uint8_t MESSAGE_TYPE_THREE_BUTTONS = 2;
constexpr uint8_t MESSAGE_TYPE_FOUR_BUTTONS = 3;
constexpr uint8_t MESSAGE_NO_BUTTON = 255;
constexpr uint32_t MESSAGE_MAX_BUTTONS = 4;

// Index of each of the fourteen textures handed to Load.
enum MESSAGE_BOX_TEXTURE_INDEX : uint32_t {
  DLG_UPPER_LEFT = 0,
  DLG_UPPER,
  DLG_UPPER_RIGHT,
  DLG_LEFT,
  DLG_BODY,
  DLG_RIGHT,
  DLG_LOWER_LEFT,
  DLG_LOWER,
  DLG_LOWER_RIGHT,
  BUTTON_LEFT,
  BUTTON_BODY,
  BUTTON_RIGHT,
  DLG_BACKGROUND,
  DLG_BLANK,
  MESSAGE_BOX_TEXTURE_COUNT
};

typedef C3DTexture* MESSAGE_BOX_TEXTURES[MESSAGE_BOX_TEXTURE_COUNT];

// Default labels: "OK", "YES", "NO", "CANCEL".
extern const char* const g_tabButtonString[MESSAGE_MAX_BUTTONS];

class CVelmorMessage {
 public:
  explicit CVelmorMessage(SHARED_INFOS* sharedInfos);
  virtual ~CVelmorMessage();

  CVelmorMessage(const CVelmorMessage&) = delete;
  CVelmorMessage& operator=(const CVelmorMessage&) = delete;

  virtual int32_t Load(MESSAGE_BOX_TEXTURES textures);
  virtual int32_t Unload();
  virtual void FrameMove();
  virtual void Render();
  // Measures the dialog and lays out the frame and button meshes; only TEXT_FLAG_ROTATE_90 of
  // flags matters. labels: at least type + 1 texts, or null for g_tabButtonString. The title,
  // the text and the labels are kept, not copied. RESULT_FAILED, nothing changed, for a type
  // above MESSAGE_TYPE_FOUR_BUTTONS or a missing font, title or text.
  virtual int32_t PrepareDialogMessage(const char* title, const char* text, uint8_t type,
                                       CVelmorFont* font, uint8_t flags, uint32_t color, float size,
                                       float lineHeight, const char* const* labels);
  // Starts the fade-in and captures the frame buffer into the backdrop.
  virtual void PrepareFadeIn();
  virtual void PrepareFadeOut();
  virtual uint8_t IsAnimationFinish();
  virtual uint8_t GetType();
  virtual uint8_t GetState();

  // Rewrite the frame's nine quads about its own origin, or the button's three quads centred on
  // the screen; the InvertXY forms turn the shape a quarter turn for the landscape layout.
  void SetDlgRect(float width, float height, float border, uint32_t color);
  void SetDlgRectInvertXY(float width, float height, float border, uint32_t color);
  void SetButtonRect(float width, float height, float border, uint32_t color);
  void SetButtonRectInvertXY(float width, float height, float border, uint32_t color);

 protected:
  SHARED_INFOS* m_pSharedInfos;
  C3DObject* m_pDlgObject;
  C3DObject* m_pButtonObject;
  C3DObject* m_pBackgroundObject;
  C3DObject* m_pBlankObject;
  C3DTexture* m_pBlankTexture;
  uint8_t m_bState;
  uint8_t m_bType;
  VECTOR3D m_vLabelSize[MESSAGE_MAX_BUTTONS];
  VECTOR3D m_vTitleSize;
  VECTOR3D m_vTextSize;
  CVelmorFont* m_pFont;
  uint8_t m_bFlags;
  uint32_t m_dwColor;
  float m_fSize;
  float m_fLineHeight;
  const char* m_pTitle;
  const char* m_pText;
  const char* const* m_pLabels;
  float m_fWidth;
  float m_fHeight;
  float m_fBorder;
  float m_fProgress;
  uint8_t m_bFadeOut;
  uint8_t m_bAnimate;

 private:
  // Where a shape's corner point (s, t) lands: about (originX, originY), turned when invert.
  struct SLICE_PLACE {
    float m_fOriginX;
    float m_fOriginY;
    bool m_bInvert;
  };
  // Offsets from the screen centre along the dialog's vertical axis.
  struct DIALOG_OFFSETS {
    float m_fTitle;
    float m_fText;
    float m_fButton[MESSAGE_MAX_BUTTONS];
  };

  struct QUAD_CORNER {
    float m_fX, m_fY, m_fU, m_fV;
  };

  // A screen mesh of quads sub-objects, each a strip over its own four vertices, all of them
  // zero, or the four corners given for a single quad. Null when the engine makes none.
  C3DObject* CreateQuads(uint32_t quads, const QUAD_CORNER* corners, bool finalize) const;
  void SetSlices(C3DObject* mesh, uint32_t rows, float width, float height, float border,
                 uint32_t color, const SLICE_PLACE& place) const;
  void SetTFactors(uint8_t dialog, uint8_t others);
  uint8_t FadeAlpha() const;
  DIALOG_OFFSETS Offsets() const;
  bool IsButtonHit(uint32_t button, float offset) const;
  void RenderButtons(const DIALOG_OFFSETS& offsets, uint8_t textFlags, uint32_t textColor);
};
