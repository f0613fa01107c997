#pragma once
// A small application for the framework's tests: one window whose content view draws a known
// pattern into a portrait screen buffer shown by a sublayer, and one repeating timer. Every
// callback it gets is written to a log, then handed to a hook.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Clock.h"
#include "host/platform/CAlertSheet.h"
#include "host/platform/CApplication.h"
#include "host/platform/CTimer.h"
#include "host/platform/CView.h"
#include "host/platform/CWindow.h"

class CScreenBuffer;

// The test view's pixel at (x, y): no two rows nor columns alike, and no turn of it alike.
uint16_t TestPattern(uint16_t x, uint16_t y);

struct TEST_APPLICATION_OPTIONS {
  uint16_t m_wBufferWidth = 320;
  uint16_t m_wBufferHeight = 480;
  bool m_bShowBuffer = true;
  uint16_t (*m_pfnPattern)(uint16_t x, uint16_t y) = TestPattern;  // what the view draws
};

class CTestView : public CView {
 public:
  CTestView(std::function<void(const std::string&, const std::string&)> log, CScreenBuffer* buffer,
            uint16_t (*pattern)(uint16_t x, uint16_t y));

  void DrawRect(const PLATFORM_RECT& rect) override;
  void MouseDown(const TOUCH_EVENT& event) override;
  void MouseDragged(const TOUCH_EVENT& event) override;
  void MouseUp(const TOUCH_EVENT& event) override;

 private:
  void LogTouch(const char* name, const TOUCH_EVENT& event);

  std::function<void(const std::string&, const std::string&)> m_log;
  CScreenBuffer* m_pBuffer;
  uint16_t (*m_pfnPattern)(uint16_t x, uint16_t y);
};

class CTestApplication : public CApplication, public CTimerTarget {
 public:
  explicit CTestApplication(const TEST_APPLICATION_OPTIONS& options = TEST_APPLICATION_OPTIONS());
  ~CTestApplication() override;

  void ApplicationDidFinishLaunching() override;
  void ApplicationWillTerminate() override;
  void ApplicationSuspend() override;
  void ApplicationResume() override;
  void AcceleratedInXYZ(float x, float y, float z) override;
  void DeviceOrientationChanged() override;
  void AlertSheetButtonClicked(CAlertSheet* sheet, int32_t button) override;
  void OnTimer() override;

  // Pops up an alert, by default with buttons "No" and "Yes", "Yes" the default.
  void PopAlert(const char* title, const char* body,
                const std::vector<std::string>& buttons = {"No", "Yes"}, int32_t defaultButton = 1);
  CScreenBuffer* GetBuffer() { return m_buffer.get(); }

  // Each callback as "name" or "name details", in order.
  std::vector<std::string> m_log;
  // Called after each callback is logged, with its name.
  std::function<void(const std::string& name)> m_onCallback;
  // The engine clock at the launch and at each timer tick.
  CLOCK_TIME m_launchTime{};
  std::vector<CLOCK_TIME> m_tickTimes;
  int32_t m_iLaunchOrientation = -1;

 private:
  void Log(const std::string& name, const std::string& details = std::string());

  TEST_APPLICATION_OPTIONS m_options;
  std::unique_ptr<CScreenBuffer> m_buffer;
  std::unique_ptr<CWindow> m_window;
  std::unique_ptr<CTestView> m_view;
  CLayer m_bufferLayer;
  std::unique_ptr<CAlertSheet> m_alert;
};

// Pointers to arguments, as main gets them.
std::vector<char*> ArgvOf(std::vector<std::string>& arguments);

// Runs app through ApplicationMain with arguments (the program's name first); the exit
// status, with standard output and error in out and err when given.
int RunApplicationMain(CTestApplication& app, std::vector<std::string> arguments, std::string* err,
                       std::string* out = nullptr);
