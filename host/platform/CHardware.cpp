/*
 * Keeps one device orientation for the whole process, 0 until it is set, and answers a fixed
 * screen rectangle; status bar heights are ignored.
 */
#include "host/platform/CHardware.h"

namespace {

constexpr PLATFORM_RECT FULL_SCREEN_RECT = {0.0f, 0.0f, 320.0f, 480.0f};

int32_t g_iDeviceOrientation = 0;

}  // namespace

PLATFORM_RECT CHardware::FullScreenApplicationContentRect() { return FULL_SCREEN_RECT; }

int32_t CHardware::DeviceOrientation(bool) { return g_iDeviceOrientation; }

void CHardware::SetDeviceOrientation(int32_t orientation) { g_iDeviceOrientation = orientation; }

void CHardware::SetStatusBarHeight(float) {}
