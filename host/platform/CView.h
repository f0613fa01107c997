#pragma once
// A view: a frame, its own layer, and the draw and touch callbacks. The framework calls
// DrawRect once per timer tick after SetNeedsDisplay, and the touch callbacks for every
// press, drag and release; a release is delivered only after a frame has been drawn since
// its press.

#include "host/platform/CLayer.h"
#include "host/platform/PlatformTypes.h"

class CView {
 public:
  CView();
  virtual ~CView();

  CView(const CView&) = delete;
  CView& operator=(const CView&) = delete;

  // Takes the frame; false when the view cannot be set up.
  virtual bool InitWithFrame(const PLATFORM_RECT& frame);
  virtual void DrawRect(const PLATFORM_RECT& rect);
  virtual void MouseDown(const TOUCH_EVENT& event);
  virtual void MouseDragged(const TOUCH_EVENT& event);
  virtual void MouseUp(const TOUCH_EVENT& event);

  // Asks for one DrawRect at the framework's next drawing pass.
  void SetNeedsDisplay() { m_bNeedsDisplay = true; }
  bool NeedsDisplay() const { return m_bNeedsDisplay; }
  // The framework's drawing pass: DrawRect when asked for, then the request is cleared.
  void DisplayIfNeeded();
  CLayer* GetLayer() { return &m_layer; }
  const PLATFORM_RECT& GetFrame() const { return m_frame; }

 private:
  PLATFORM_RECT m_frame;
  CLayer m_layer;
  bool m_bNeedsDisplay;
};
