#pragma once
// The game's view as the application shows it: each redraw runs one frame of the game,
// unless loading failed.

#include "host/UIGLCameraView.h"

class TestGLView : public UIGLCameraView {
 public:
  void DrawRect(const PLATFORM_RECT& rect) override;
};
