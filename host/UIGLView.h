#pragma once
// The game's view: a 16-bit RGB 5-6-5 screen buffer of the view's size shown through a layer,
// on which the game is loaded through the entry table.

#include <memory>

#include "host/EntryTable.h"
#include "host/platform/CLayer.h"
#include "host/platform/CView.h"

class CScreenBuffer;

class UIGLView : public CView {
 public:
  UIGLView();
  ~UIGLView() override;

  // The buffer, its layer and the game's Load. False when the buffer cannot be made, no entry
  // table was handed over, or the game does not load.
  bool InitWithFrame(const PLATFORM_RECT& frame) override;
  void beginScene() {}
  void endScene() {}

 protected:
  HACK_TABLE* pHackTable;

 private:
  std::unique_ptr<CScreenBuffer> m_pScreenSurface;
  CLayer m_screenLayer;
};

// A screen buffer of width x height from the properties the renderer expects: pitch
// width x 2, pixel format "565L", allocation size width x height x 2. Null when the size
// cannot make one.
CScreenBuffer* CreateSurface(int32_t width, int32_t height);
