/*
 * Passes launch, timers, drawing, touches and device events on to the application, and after a
 * callback checks through AfterCallback whether it asked to terminate. Touches go through
 * m_touches first: they are delivered at once when ready, else after a later Draw. The flag
 * m_bEnded is shared: once End has set it, later calls deliver nothing and the running loops stop.
 */
#include "host/platform/CApplicationDriver.h"

#include "host/platform/CAlertSheet.h"
#include "host/platform/CApplication.h"
#include "host/platform/CHardware.h"
#include "host/platform/CTimerRegistry.h"
#include "host/platform/CView.h"
#include "host/platform/CWindow.h"

namespace {

// Null without a key window, so callers test the result before they use it.
CView* KeyContentView() {
  const CWindow* const window = CWindow::GetKeyWindow();
  return window != nullptr ? window->GetContentView() : nullptr;
}

TOUCH_EVENT OneFingerEvent(float x, float y, uint8_t finger) {
  TOUCH_EVENT event{};
  event.m_fX = x;
  event.m_fY = y;
  event.m_bPointCount = 1;
  event.m_tabPoint[0] = TOUCH_PATH_POINT{finger, x, y};
  return event;
}

}  // namespace

CApplicationDriver::CApplicationDriver(CApplication* application)
    : m_pApplication(application), m_bEnded(false) {}

void CApplicationDriver::Launch() {
  if (m_bEnded) return;
  m_pApplication->ApplicationDidFinishLaunching();
  AfterCallback();
}

void CApplicationDriver::FireTimers() {
  CTimerRegistry& timers = CTimerRegistry::Instance();
  // Timers scheduled during this tick fire from the next one.
  const size_t count = timers.GetCount();
  for (size_t i = 0; i < count && !m_bEnded; ++i) {
    if (timers.Fire(i)) AfterCallback();
  }
}

bool CApplicationDriver::FireDueTimers(double now) {
  CTimerRegistry& timers = CTimerRegistry::Instance();
  const size_t count = timers.GetCount();
  bool fired = false;
  // The count is taken before the loop, so with 3 timers at entry, one that a callback adds at
  // index 3 is not tried until the next call.
  for (size_t i = 0; i < count && !m_bEnded; ++i) {
    if (!timers.FireIfDue(i, now)) continue;
    fired = true;
    AfterCallback();
  }
  return fired;
}

bool CApplicationDriver::Draw() {
  if (m_bEnded || m_pApplication->IsSuspended()) return false;
  if (CView* view = KeyContentView()) {
    view->DisplayIfNeeded();
    AfterCallback();
  }
  // The pass counts as done even when there was no view to draw, so touches waiting for it are
  // still released. While suspended this point is not reached and they stay queued.
  m_touches.DrawingPassDone();
  DeliverReadyTouches();
  // True even when the application ended the run during the pass; IsEnded tells that.
  return true;
}

void CApplicationDriver::Touch(TOUCH_PHASE phase, float x, float y, uint8_t finger) {
  if (m_bEnded) return;
  m_touches.Push(PENDING_TOUCH{phase, OneFingerEvent(x, y, finger)});
  DeliverReadyTouches();
}

void CApplicationDriver::Suspend() {
  if (m_bEnded) return;
  m_pApplication->ApplicationSuspend();
  AfterCallback();
}

void CApplicationDriver::Resume() {
  if (m_bEnded) return;
  m_pApplication->ApplicationResume();
  AfterCallback();
}

void CApplicationDriver::TurnDevice(int32_t orientation) {
  if (m_bEnded) return;
  // Stored first, so that the application can read the new orientation from CHardware inside
  // DeviceOrientationChanged.
  CHardware::SetDeviceOrientation(orientation);
  m_pApplication->DeviceOrientationChanged();
  AfterCallback();
}

void CApplicationDriver::Tilt(float x, float y, float z) {
  if (m_bEnded) return;
  m_pApplication->AcceleratedInXYZ(x, y, z);
  AfterCallback();
}

bool CApplicationDriver::PressAlert(int32_t button) {
  CAlertSheet* const sheet = CAlertSheet::GetShown();
  if (m_bEnded || sheet == nullptr || !sheet->PressButton(button)) return false;
  AfterCallback();
  return true;
}

void CApplicationDriver::End() {
  if (m_bEnded) return;
  // Set before the calls below, so that a call from them back into the driver, End included,
  // returns without delivering anything.
  m_bEnded = true;
  m_pApplication->Terminate();
  m_pApplication->ApplicationWillTerminate();
}

int32_t CApplicationDriver::GetExitStatus() const { return m_pApplication->GetExitStatus(); }

void CApplicationDriver::AfterCallback() {
  if (m_pApplication->IsTerminating()) End();
}

void CApplicationDriver::DeliverReadyTouches() {
  PENDING_TOUCH touch;
  while (!m_bEnded && m_touches.PopReady(&touch)) {
    // The view is looked up for each touch, since handling one may change the key window. A touch
    // popped while there is no view is dropped.
    if (CView* view = KeyContentView()) {
      Deliver(view, touch);
      AfterCallback();
    }
  }
}

void CApplicationDriver::Deliver(CView* view, const PENDING_TOUCH& touch) {
  switch (touch.m_ePhase) {
    case TOUCH_PHASE_DOWN:
      view->MouseDown(touch.m_event);
      break;
    case TOUCH_PHASE_MOVE:
      view->MouseDragged(touch.m_event);
      break;
    case TOUCH_PHASE_UP:
      view->MouseUp(touch.m_event);
      break;
  }
}
