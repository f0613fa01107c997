/*
 * Gives each callback a default, so a derived application overrides only those it needs.
 */
#include "host/platform/CApplication.h"

#include <cstdio>

CApplication::CApplication() : m_bSuspended(false), m_bTerminating(false), m_iExitStatus(0) {}

CApplication::~CApplication() = default;

void CApplication::ApplicationDidFinishLaunching() {}

void CApplication::ApplicationWillTerminate() {}

// An override that does not call this version leaves IsSuspended unchanged.
void CApplication::ApplicationSuspend() { m_bSuspended = true; }

void CApplication::ApplicationResume() { m_bSuspended = false; }

void CApplication::AcceleratedInXYZ(float, float, float) {}

void CApplication::DeviceOrientationChanged() {}

void CApplication::AlertSheetButtonClicked(CAlertSheet*, int32_t) {}

void CApplication::ApplicationDidFailToLaunch(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
}

// Only raises a flag: the caller carries on, and nothing in this class lowers it again.
void CApplication::Terminate() { m_bTerminating = true; }

void CApplication::SetStatusBarMode(int32_t, int32_t, float, int32_t) {}
