/*
 * Picks the EGL display and the frame-buffer configuration for the renderer. The display from
 * eGetRendererDisplay has to be initialised before eChooseRendererConfig can query it. The latter
 * collects the matching configurations and their colour sizes and leaves the pick to eFindRgb565,
 * because EGL takes requested colour sizes as minimums: an 8-8-8 configuration matches too.
 */
#include "engine3d/gles/EglSetup.h"

#include <EGL/eglext.h>

#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr const char* SURFACELESS_EXTENSION = "EGL_MESA_platform_surfaceless";

// Whether the space-separated list holds name as a whole word.
bool ListsExtension(const char* list, const char* name) {
  if (!list) return false;
  const size_t length = strlen(name);
  // A hit inside a longer name fails the word test, and the search goes on behind it.
  for (const char* p = strstr(list, name); p; p = strstr(p + length, name)) {
    // At the start of the list no character precedes p, so that case is tested before p[-1] is
    // read.
    const bool starts = p == list || p[-1] == ' ';
    const bool ends = p[length] == '\0' || p[length] == ' ';
    if (starts && ends) return true;
  }
  return false;
}

EGL_COLOR_SIZES SizesOf(EGLDisplay display, EGLConfig config) {
  EGLint red = 0, green = 0, blue = 0;
  eglGetConfigAttrib(display, config, EGL_RED_SIZE, &red);
  eglGetConfigAttrib(display, config, EGL_GREEN_SIZE, &green);
  eglGetConfigAttrib(display, config, EGL_BLUE_SIZE, &blue);
  return {red, green, blue};
}

}  // namespace

int32_t eFindRgb565(const EGL_COLOR_SIZES* candidates, int32_t count) {
  for (int32_t i = 0; i < count; i++) {
    const EGL_COLOR_SIZES& c = candidates[i];
    if (c.m_iRed == 5 && c.m_iGreen == 6 && c.m_iBlue == 5) return i;
  }
  return -1;
}

EGLDisplay eGetRendererDisplay() {
  // EGL without client extensions answers null here, which ListsExtension takes as not listed.
  const char* const clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (ListsExtension(clientExtensions, SURFACELESS_EXTENSION)) {
    // The extension's function is looked up at run time; if it is missing or gives no display, the
    // default display is used.
    const auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay) {
      const EGLDisplay display =
          getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
      if (display != EGL_NO_DISPLAY) return display;
    }
  }
  return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

bool eChooseRendererConfig(EGLDisplay display, EGLConfig* config) {
  static const EGLint ATTRIBUTES[] = {EGL_RED_SIZE,
                                       5,
                                       EGL_GREEN_SIZE,
                                       6,
                                       EGL_BLUE_SIZE,
                                       5,
                                       EGL_DEPTH_SIZE,
                                       16,
                                       EGL_STENCIL_SIZE,
                                       8,
                                       EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES_BIT,
                                       EGL_NONE};
  EGLint count = 0;
  // Without an output array EGL only reports how many configurations match.
  if (!eglChooseConfig(display, ATTRIBUTES, nullptr, 0, &count) || count <= 0) return false;
  // Deeper colour buffers sort first, so every candidate is looked at.
  std::unique_ptr<EGLConfig[]> configs(new (std::nothrow) EGLConfig[count]);
  std::unique_ptr<EGL_COLOR_SIZES[]> sizes(new (std::nothrow) EGL_COLOR_SIZES[count]);
  if (!configs || !sizes) return false;
  // count becomes the number actually written, and the steps below go by it.
  if (!eglChooseConfig(display, ATTRIBUTES, configs.get(), count, &count)) return false;
  for (EGLint i = 0; i < count; i++) sizes[i] = SizesOf(display, configs[i]);
  // sizes and configs share their order, so the index found in one selects from the other.
  const int32_t chosen = eFindRgb565(sizes.get(), count);
  if (chosen < 0) return false;
  *config = configs[chosen];
  return true;
}
