#pragma once
// Delivers the framework's callbacks to the application, one at a time, for either
// presenter, and ends the run once the application asks to terminate: after that it
// delivers nothing more.

#include <cstdint>

#include "host/platform/CTouchQueue.h"

class CApplication;
class CView;

class CApplicationDriver {
 public:
  explicit CApplicationDriver(CApplication* application);

  void Launch();
  // Fires every timer (a headless tick).
  void FireTimers();
  // Fires the timers due at now (seconds of real time); whether any fired.
  bool FireDueTimers(double now);
  // The drawing pass of the key window's content view, then the touches that waited for
  // it; false when none runs (suspended or ended).
  bool Draw();
  // A touch of finger at screen point (x, y), delivered when it may be.
  void Touch(TOUCH_PHASE phase, float x, float y, uint8_t finger);
  void Suspend();
  void Resume();
  // The device turned to orientation.
  void TurnDevice(int32_t orientation);
  void Tilt(float x, float y, float z);
  // Presses button of the shown alert; false when no alert is shown or it has no such button.
  bool PressAlert(int32_t button);
  // Terminates the application (ApplicationWillTerminate, once) and ends the run.
  void End();
  bool IsEnded() const { return m_bEnded; }
  int32_t GetExitStatus() const;

 private:
  // Ends the run when the last callback asked to terminate.
  void AfterCallback();
  void DeliverReadyTouches();
  static void Deliver(CView* view, const PENDING_TOUCH& touch);

  CApplication* m_pApplication;
  CTouchQueue m_touches;
  bool m_bEnded;
};
