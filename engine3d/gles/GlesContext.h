#pragma once
// The renderer's EGL handles, published through SHARED_INFOS::m_pRendererContext while the
// renderer is loaded (the texture's screen capture makes the context current with them).

#include <EGL/egl.h>

class CScreenBuffer;

struct GLES_CONTEXT {
  EGLContext m_hContext;
  EGLSurface m_hSurface;  // a pbuffer of the screen size
  EGLDisplay m_hDisplay;
  CScreenBuffer* m_pScreenBuffer;  // where each finished frame is copied; may be null
};
