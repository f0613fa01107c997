#pragma once
// The game's view that turns touches into OS_MESSAGE records for the game.

#include "host/UIGLView.h"

class UIGLCameraView : public UIGLView {
 public:
  bool InitWithFrame(const PLATFORM_RECT& frame) override;
  void positionCamera() {}
  void MouseDown(const TOUCH_EVENT& event) override;
  void MouseDragged(const TOUCH_EVENT& event) override;
  void MouseUp(const TOUCH_EVENT& event) override;

 private:
  // At most ten of the event's points, with identifiers 0 to 255, to the table.
  void SendTouch(uint16_t type, const TOUCH_EVENT& event);
};
