/*
 * Runs the game's life within the application: launch builds the window and view and starts the
 * timer, a tick marks the view for redraw, and termination unloads the game. Tilt and orientation
 * go through the entry table, found by the number in the hand-over file; when that number does not
 * match, the pointer is null and those calls are skipped. A view that fails to set up leads to an
 * alert instead of a timer, and its button ends the application.
 */
#include "host/GLViewTestApp.h"

#include <cinttypes>
#include <string>
#include <vector>

#include "host/HandOver.h"
#include "host/HostPaths.h"
#include "host/HostTrace.h"
#include "host/StartFailure.h"
#include "host/TestGLView.h"
#include "host/platform/CAlertSheet.h"
#include "host/platform/CHardware.h"
#include "host/platform/CWindow.h"

namespace {

constexpr double FRAME_INTERVAL = 0.033;

}  // namespace

GLViewTestApp::GLViewTestApp() : mGLView(nullptr), pHackTable(nullptr) {}

GLViewTestApp::~GLViewTestApp() { delete mGLView; }

void GLViewTestApp::ApplicationDidFinishLaunching() {
  eHostTrace("# GLViewTestApp::applicationDidFinishLaunching\n");
  CHardware::SetStatusBarHeight(0.0f);
  SetStatusBarMode(2, 0, 0.0f, 0);
  const PLATFORM_RECT rect = CHardware::FullScreenApplicationContentRect();
  m_pWindow = std::make_unique<CWindow>(rect);
  m_pWindow->OrderFront();
  m_pWindow->MakeKey();
  m_pWindow->SetHidden(false);

  const uintptr_t handedOver = iphone_get_hack(hack_file_path);
  // Taken before the view is set up, because the failure path below needs it to unload the game.
  pHackTable = eHackTableOf(handedOver);
  eHostTrace("# GLViewTestApp::iphone_get_hack=%08" PRIuPTR "\n", handedOver);

  mGLView = new TestGLView();
  eHostTrace("# GLViewTestApp::mGLView initWithFrame\n");
  const bool ready = mGLView->InitWithFrame(rect);
  eHostTrace("# GLViewTestApp::setContentView\n");
  m_pWindow->SetContentView(mGLView);
  if (!ready) {
    eHostTrace("# GLViewTestApp::mGLView initWithFrame FAILED -> NOW EXIT\n");
    // If ApplicationWillTerminate calls Unload again later, that second call finds null pointers
    // and only traces.
    if (pHackTable) pHackTable->m_pfnUnload();
    error_loading = 1;
    ShowLoadingError();
    return;
  }
  eHostTrace("# GLViewTestApp::NSTimer\n");
  CTimer::ScheduledTimer(FRAME_INTERVAL, this, true);
}

void GLViewTestApp::ShowLoadingError() {
  SetExitStatus(eReportStartFailure("the game cannot be loaded"));
  m_pAlert =
      std::make_unique<CAlertSheet>("Error Found", std::vector<std::string>{"OK"}, 1, this, this);
  m_pAlert->SetBodyText(
      "Missing resources,\nplease reinstall the program to\ntry to solve the problem.");
  m_pAlert->PopupAnimated(true);
}

void GLViewTestApp::ApplicationWillTerminate() {
  eHostTrace("# GLViewTestApp::applicationWillTerminate\n");
  if (pHackTable) pHackTable->m_pfnUnload();
  // The window lets go of the view before the view is deleted, so it is not left with a dangling
  // pointer.
  if (m_pWindow) m_pWindow->SetContentView(nullptr);
  delete mGLView;
  // Null makes a late tick skip the redraw and the destructor's delete do nothing.
  mGLView = nullptr;
}

void GLViewTestApp::update() {
  if (!IsSuspended() && mGLView) mGLView->SetNeedsDisplay();
}

void GLViewTestApp::AlertSheetButtonClicked(CAlertSheet* sheet, int32_t) {
  sheet->Dismiss();
  // This destroys the sheet, so it must not be used after this line.
  if (sheet == m_pAlert.get()) m_pAlert.reset();
  Terminate();
}

void GLViewTestApp::ApplicationDidFailToLaunch(const std::string& message) {
  eReportStartFailureLine(message);
}

void GLViewTestApp::AcceleratedInXYZ(float x, float y, float z) {
  if (pHackTable) pHackTable->m_pfnSetTilt(x, y, z);
}

void GLViewTestApp::DeviceOrientationChanged() {
  const int32_t orientation = CHardware::DeviceOrientation(true);
  if (pHackTable) pHackTable->m_pfnSetOrientation(orientation);
  CApplication::DeviceOrientationChanged();
}
