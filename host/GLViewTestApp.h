#pragma once
// The application: at launch the window and the game's view (which loads the game), then the
// repeating timer that redraws the view; tilt and orientation go to the game, the end
// unloads it. When the view cannot load the game, an alert says so and the application ends.

#include <memory>

#include "host/EntryTable.h"
#include "host/platform/CApplication.h"
#include "host/platform/CTimer.h"

class CAlertSheet;
class CWindow;
class UIGLView;

class GLViewTestApp : public CApplication, public CTimerTarget {
 public:
  GLViewTestApp();
  ~GLViewTestApp() override;

  void ApplicationDidFinishLaunching() override;
  void ApplicationWillTerminate() override;
  void AcceleratedInXYZ(float x, float y, float z) override;
  void DeviceOrientationChanged() override;
  void AlertSheetButtonClicked(CAlertSheet* sheet, int32_t button) override;
  void ApplicationDidFailToLaunch(const std::string& message) override;
  // The timer tick: the view is redrawn unless the application is suspended.
  void OnTimer() override { update(); }
  void update();

 private:
  void ShowLoadingError();

  UIGLView* mGLView;
  HACK_TABLE* pHackTable;
  // Live as long as the application; the alert until its button is pressed.
  std::unique_ptr<CWindow> m_pWindow;
  std::unique_ptr<CAlertSheet> m_pAlert;
};
