#pragma once
// Queries of the device the framework runs on.

#include <cstdint>

#include "host/platform/PlatformTypes.h"

class CHardware {
 public:
  // The screen the application may fill: (0, 0, 320, 480), portrait.
  static PLATFORM_RECT FullScreenApplicationContentRect();
  // The device orientation last reported (0 portrait, 1 upside down, 2 and 3 landscape).
  static int32_t DeviceOrientation(bool realOrientation);
  // The framework's report of the device turned to orientation (0 to 3).
  static void SetDeviceOrientation(int32_t orientation);
  // A phone's status bar; nothing to do here.
  static void SetStatusBarHeight(float height);
};
