/*
 * Implements an application that records what the framework does to it. At launch it builds a
 * buffer, a window, a view and a repeating timer; each timer call marks the view for display, and
 * the drawing pass that follows fills the buffer with a pattern. View and application callbacks
 * all end in CTestApplication::Log, which appends an entry and then calls the test's hook, so the
 * hook runs once the callback's own work is done. RunApplicationMain drives it all through the
 * real entry point and collects what was printed.
 */
#include "tests/host/platform/TestApplication.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>

#include "engine3d/ScreenBuffer.h"
#include "host/platform/ApplicationMain.h"
#include "host/platform/CHardware.h"

namespace {

std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
  return text;
}

std::unique_ptr<CScreenBuffer> MakeBuffer(uint16_t width, uint16_t height) {
  // Two bytes a pixel without padding: 320 wide gives a pitch of 640 and, at 480 high, 307200
  // bytes.
  const int32_t pitch = 2 * width;
  const SCREEN_BUFFER_PROPERTIES properties{pitch, width, height, SCREEN_PIXEL_FORMAT_565L,
                                            pitch * height};
  return std::unique_ptr<CScreenBuffer>(CScreenBuffer::Create(properties));
}

}  // namespace

uint16_t TestPattern(uint16_t x, uint16_t y) {
  // Red steps every 11 columns, green every 8 rows, and blue mixes both so that neighbours differ.
  // At 320 x 480 red reaches 29 and green 59, so neither wraps round its 5 or 6 bits; (319, 479)
  // gives red 29, green 59, blue 2.
  const uint32_t red = (x / 11u) & 0x1Fu;
  const uint32_t green = (y / 8u) & 0x3Fu;
  const uint32_t blue = (x ^ (y * 3u)) & 0x1Fu;
  return static_cast<uint16_t>((red << 11) | (green << 5) | blue);
}

// The buffer is borrowed, not owned, and may be null, in which case drawing only logs.
// CTestApplication declares its buffer before its view, so the view is destroyed first.
CTestView::CTestView(std::function<void(const std::string&, const std::string&)> log,
                     CScreenBuffer* buffer, uint16_t (*pattern)(uint16_t x, uint16_t y))
    : m_log(std::move(log)), m_pBuffer(buffer), m_pfnPattern(pattern) {}

// The rectangle is ignored and the whole buffer refilled, which wipes pixels a hook changed in an
// earlier pass. Logging comes last so that a hook's changes stay until the next pass.
void CTestView::DrawRect(const PLATFORM_RECT&) {
  if (m_pBuffer != nullptr) {
    for (uint16_t y = 0; y < m_pBuffer->GetHeight(); ++y) {
      for (uint16_t x = 0; x < m_pBuffer->GetWidth(); ++x)
        m_pBuffer->GetRow(y)[x] = m_pfnPattern(x, y);
    }
  }
  m_log("draw", std::string());
}

void CTestView::MouseDown(const TOUCH_EVENT& event) { LogTouch("down", event); }

void CTestView::MouseDragged(const TOUCH_EVENT& event) { LogTouch("move", event); }

void CTestView::MouseUp(const TOUCH_EVENT& event) { LogTouch("up", event); }

void CTestView::LogTouch(const char* name, const TOUCH_EVENT& event) {
  const TOUCH_PATH_POINT& point = event.m_tabPoint[0];
  std::string details =
      Number(point.m_fX) + " " + Number(point.m_fY) + " #" + std::to_string(point.m_bIndex);
  // The event's location is its one point.
  if (event.m_bPointCount != 1 || event.m_fX != point.m_fX || event.m_fY != point.m_fY)
    details += " (location " + Number(event.m_fX) + " " + Number(event.m_fY) + ", " +
               std::to_string(event.m_bPointCount) + " points)";
  m_log(name, details);
}

CTestApplication::CTestApplication(const TEST_APPLICATION_OPTIONS& options) : m_options(options) {}

CTestApplication::~CTestApplication() = default;

void CTestApplication::ApplicationDidFinishLaunching() {
  m_launchTime = eClockNow();
  m_iLaunchOrientation = CHardware::DeviceOrientation(true);
  m_buffer = MakeBuffer(m_options.m_wBufferWidth, m_options.m_wBufferHeight);
  const PLATFORM_RECT screen = CHardware::FullScreenApplicationContentRect();
  m_window = std::make_unique<CWindow>(screen);
  m_view = std::make_unique<CTestView>(
      [this](const std::string& name, const std::string& details) { Log(name, details); },
      m_buffer.get(), m_options.m_pfnPattern);
  m_view->InitWithFrame(screen);
  // Without this the buffer exists and is drawn into, but the layer shows nothing, which is the
  // case the tests with m_bShowBuffer false need.
  if (m_options.m_bShowBuffer) m_bufferLayer.SetContents(m_buffer.get());
  m_view->GetLayer()->AddSublayer(&m_bufferLayer);
  m_window->SetContentView(m_view.get());
  m_window->OrderFront();
  m_window->MakeKey();
  CTimer::ScheduledTimer(1.0 / 30.0, this, true);
  // Logged last, so a hook on "launch" can pop an alert or terminate with the window, view and
  // timer already in place.
  Log("launch");
}

void CTestApplication::ApplicationWillTerminate() { Log("terminate"); }

void CTestApplication::ApplicationSuspend() {
  // The base class acts before the entry is logged, so the hook sees the application already
  // suspended; resuming keeps the same order.
  CApplication::ApplicationSuspend();
  Log("suspend");
}

void CTestApplication::ApplicationResume() {
  CApplication::ApplicationResume();
  Log("resume");
}

void CTestApplication::AcceleratedInXYZ(float x, float y, float z) {
  Log("tilt", Number(x) + " " + Number(y) + " " + Number(z));
}

void CTestApplication::DeviceOrientationChanged() {
  Log("orientation", std::to_string(CHardware::DeviceOrientation(true)));
}

void CTestApplication::AlertSheetButtonClicked(CAlertSheet* sheet, int32_t button) {
  Log("alert", sheet->GetTitle() + " " + std::to_string(button));
}

void CTestApplication::OnTimer() {
  // Stored before logging, so a hook that counts tick times includes the current tick.
  m_tickTimes.push_back(eClockNow());
  m_view->SetNeedsDisplay();
  Log("timer");
}

void CTestApplication::PopAlert(const char* title, const char* body,
                                const std::vector<std::string>& buttons, int32_t defaultButton) {
  // The new sheet is built before the old one is released, and the application receives its button
  // clicks. It is held in a member because it must outlive this call, until the script answers it.
  m_alert = std::make_unique<CAlertSheet>(title, buttons, defaultButton, this, nullptr);
  m_alert->SetBodyText(body);
  m_alert->PopupAnimated(true);
}

void CTestApplication::Log(const std::string& name, const std::string& details) {
  m_log.push_back(details.empty() ? name : name + " " + details);
  // Calling an empty std::function throws, so the hook is tested first. It gets the name without
  // details, which lets a test match "orientation" whatever the value.
  if (m_onCallback) m_onCallback(name);
}

std::vector<char*> ArgvOf(std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  // The pointers lead into the strings themselves, so they hold only while the vector and its
  // strings stay alive and unchanged.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  return argv;
}

int RunApplicationMain(CTestApplication& app, std::vector<std::string> arguments, std::string* err,
                       std::string* out) {
  // arguments was taken by value, so the strings behind argv belong to this call and last until
  // ApplicationMain returns.
  std::vector<char*> argv = ArgvOf(arguments);
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const int status = ApplicationMain(static_cast<int>(argv.size()), argv.data(), &app);
  // Both captures are ended even when the caller wants neither text, because GoogleTest allows one
  // capture of a stream at a time and the next run would fail to start its own.
  const std::string capturedErr = ::testing::internal::GetCapturedStderr();
  const std::string capturedOut = ::testing::internal::GetCapturedStdout();
  if (err != nullptr) *err = capturedErr;
  if (out != nullptr) *out = capturedOut;
  return status;
}
