#pragma once
// The application object of the framework. The program derives its application class from
// it and hands one to ApplicationMain, which delivers the callbacks on the main thread, one at
// a time: launch first, then timer ticks, touches, tilt, orientation, suspension, alert
// answers, and the termination last.

#include <cstdint>
#include <string>

class CAlertSheet;

class CApplication {
 public:
  CApplication();
  virtual ~CApplication();

  CApplication(const CApplication&) = delete;
  CApplication& operator=(const CApplication&) = delete;

  virtual void ApplicationDidFinishLaunching();
  // The last callback: the framework ends its loop after it.
  virtual void ApplicationWillTerminate();
  // The base versions set and clear the suspended state.
  virtual void ApplicationSuspend();
  virtual void ApplicationResume();
  virtual void AcceleratedInXYZ(float x, float y, float z);
  // The device turned; CHardware::DeviceOrientation answers the new orientation.
  virtual void DeviceOrientationChanged();
  // Button of an alert sheet whose delegate this application is.
  virtual void AlertSheetButtonClicked(CAlertSheet* sheet, int32_t button);
  // The framework could not start (no window can be opened): the launch never comes. message
  // is one line, the program's name first; the base version writes it to standard error.
  virtual void ApplicationDidFailToLaunch(const std::string& message);

  bool IsSuspended() const { return m_bSuspended; }
  // Asks the framework to end: ApplicationWillTerminate follows, then ApplicationMain returns.
  void Terminate();
  bool IsTerminating() const { return m_bTerminating; }
  // The status ApplicationMain returns after a normal end; 0 unless set.
  void SetExitStatus(int32_t status) { m_iExitStatus = status; }
  int32_t GetExitStatus() const { return m_iExitStatus; }
  // Status bar settings of a phone; nothing to do here.
  void SetStatusBarMode(int32_t mode, int32_t orientation, float duration, int32_t fence);

 private:
  bool m_bSuspended;
  bool m_bTerminating;
  int32_t m_iExitStatus;
};
