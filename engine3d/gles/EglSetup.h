#pragma once
// Display and configuration choice for the renderer: a headless display when the platform
// offers one, and a 16-bit RGB 5-6-5 pbuffer configuration for OpenGL ES 1.x.

#include <EGL/egl.h>

#include <cstdint>

// Colour sizes of one candidate configuration.
struct EGL_COLOR_SIZES {
  int32_t m_iRed;
  int32_t m_iGreen;
  int32_t m_iBlue;
};

// The first candidate whose red, green and blue sizes are exactly 5, 6 and 5; -1 when none.
int32_t eFindRgb565(const EGL_COLOR_SIZES* candidates, int32_t count);

// The surfaceless platform display when the client extension lists it, else the default
// display. Not initialised.
EGLDisplay eGetRendererDisplay();

// Chooses among the configurations with at least 16 depth and 8 stencil bits, a pbuffer
// surface and OpenGL ES 1.x rendering the one of exactly RGB 5-6-5. false when none.
bool eChooseRendererConfig(EGLDisplay display, EGLConfig* config);
