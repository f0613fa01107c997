/*
 * Renders with OpenGL ES into an off-screen EGL pbuffer and copies each finished frame into the
 * host's 16-bit screen buffer. Load creates the context, surface and camera. BeginScene then makes
 * the context current, clears, and sets up fog, lights and camera; EndScene reads the frame back
 * and detaches the context from the thread. m_bInScene pairs the buffer lock and the matrix push
 * with their release. The create methods pick a GLES class and hand the new object to the base
 * class, which also handles its release.
 */
#include "engine3d/gles/C3DEngineGLES.h"

#include <GLES/gl.h>

#include <cstring>
#include <new>

#include "engine3d/gles/C3DObjectGLESMultiTextures.h"
#include "engine3d/gles/C3DObjectGLESNormal.h"
#include "engine3d/gles/C3DObjectGLESPointSprite.h"
#include "engine3d/gles/C3DObjectGLESScreen.h"
#include "engine3d/gles/C3DObjectIndex16GLES.h"
#include "engine3d/gles/C3DObjectIndex32GLES.h"
#include "engine3d/gles/C3DStencilShadowGLES.h"
#include "engine3d/gles/C3DTextureGLES.h"
#include "engine3d/gles/CCameraGLES.h"
#include "engine3d/gles/EglSetup.h"
#include "engine3d/gles/GlesSwitches.h"
#include "engine3d/ScreenBuffer.h"
#include "foundation/Trace.h"

namespace {

// The four channels of an ARGB word as GL's red, green, blue, alpha in 0..1.
void ColorOf(uint32_t argb, GLfloat (&out)[4]) {
  // For example, 0x80FF0000 gives red 1, green 0, blue 0 and alpha 128 / 255, about 0.5.
  out[0] = static_cast<GLfloat>((argb >> 16) & 0xFF) / 255.0f;
  out[1] = static_cast<GLfloat>((argb >> 8) & 0xFF) / 255.0f;
  out[2] = static_cast<GLfloat>(argb & 0xFF) / 255.0f;
  out[3] = static_cast<GLfloat>((argb >> 24) & 0xFF) / 255.0f;
}

}  // namespace

C3DEngineGLES::C3DEngineGLES()
    : m_context{EGL_NO_CONTEXT, EGL_NO_SURFACE, EGL_NO_DISPLAY, nullptr},
      m_bInScene(false),
      m_wSurfaceWidth(0),
      m_wSurfaceHeight(0) {}

// The base destructor deletes the camera.
C3DEngineGLES::~C3DEngineGLES() = default;

int32_t C3DEngineGLES::Load(SHARED_INFOS* sharedInfos, void* surface) {
  m_pSharedInfos = sharedInfos;
  if (!sharedInfos) return RESULT_FAILED;
  // The pointer leads into this engine, so it is valid no longer than the engine is; Unload sets
  // it back to null.
  sharedInfos->m_pRendererContext = &m_context;

  EGLConfig config = nullptr;
  // A failing step here or below returns at once and leaves what was made in the members, where
  // ReleaseEgl finds it.
  if (CreateContext(&config) < 0) return RESULT_FAILED;
  // May be null: then no frame memory is allocated and CopyFrameToScreen does nothing.
  m_context.m_pScreenBuffer = static_cast<CScreenBuffer*>(surface);
  m_wSurfaceWidth = sharedInfos->m_wWidth;
  m_wSurfaceHeight = sharedInfos->m_wHeight;
  const EGLint surfaceAttributes[] = {EGL_WIDTH, m_wSurfaceWidth, EGL_HEIGHT, m_wSurfaceHeight,
                                      EGL_NONE};
  m_context.m_hSurface = eglCreatePbufferSurface(m_context.m_hDisplay, config, surfaceAttributes);
  if (m_context.m_hSurface == EGL_NO_SURFACE) return RESULT_FAILED;
  if (m_context.m_pScreenBuffer) {
    m_pFrame.reset(new (std::nothrow)
                       uint16_t[static_cast<size_t>(m_wSurfaceWidth) * m_wSurfaceHeight]);
    if (!m_pFrame) return RESULT_FAILED;
  }
  if (!eglWaitGL()) return RESULT_FAILED;
  if (!eglMakeCurrent(m_context.m_hDisplay, m_context.m_hSurface, m_context.m_hSurface,
                      m_context.m_hContext))
    return RESULT_FAILED;
  // GL calls need a current context, so this has to follow eglMakeCurrent.
  SetGlDefaults();

  CCameraGLES* const camera = new (std::nothrow) CCameraGLES();
  if (!camera) return RESULT_FAILED;
  // Stored before its Load, so the camera is not lost when that fails.
  m_pCamera = camera;
  const int32_t result = camera->Load(sharedInfos);
  if (result < 0) return result;
  return C3DEngine::Load(sharedInfos, surface) < 0 ? RESULT_FAILED : result;
}

// Follows the order EGL demands: the display is initialised before it is queried, and the API is
// bound before the context is created, because eglCreateContext works for the bound API.
int32_t C3DEngineGLES::CreateContext(EGLConfig* config) {
  m_context.m_hDisplay = eGetRendererDisplay();
  EGLint major = 0, minor = 0;
  if (m_context.m_hDisplay == EGL_NO_DISPLAY ||
      !eglInitialize(m_context.m_hDisplay, &major, &minor))
    return RESULT_FAILED;
  eTRACE(m_pSharedInfos->m_szTraceFile, TRACE_LEVEL,
         "# C3DEngineGLES::Load... eglInitialize, versMajor=%d, versMinor=%d\n", major, minor);
  EGLint count = 0;
  if (!eglGetConfigs(m_context.m_hDisplay, nullptr, 0, &count)) return RESULT_FAILED;
  if (!eglBindAPI(EGL_OPENGL_ES_API)) return RESULT_FAILED;
  if (!eChooseRendererConfig(m_context.m_hDisplay, config)) {
    eTRACE(m_pSharedInfos->m_szTraceFile, TRACE_LEVEL, "# C3DEngineGLES::Load failed! (\"%s\")\n",
           "eglChooseConfig");
    return RESULT_FAILED;
  }
  static const EGLint CONTEXT_ATTRIBUTES[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
  m_context.m_hContext =
      eglCreateContext(m_context.m_hDisplay, *config, EGL_NO_CONTEXT, CONTEXT_ATTRIBUTES);
  return m_context.m_hContext == EGL_NO_CONTEXT ? RESULT_FAILED : RESULT_OK;
}

// Alpha test and blending are switched on with GL's initial functions, which pass every fragment
// and replace the destination, so they change nothing until other functions are set. The cull face
// likewise matters only once culling is enabled.
void C3DEngineGLES::SetGlDefaults() const {
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 1.0f);
  glEnable(GL_ALPHA_TEST);
  glEnable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_FOG);
}

int32_t C3DEngineGLES::Unload() {
  ReleaseEgl();
  if (m_pSharedInfos) m_pSharedInfos->m_pRendererContext = nullptr;
  return C3DEngine::Unload() < 0 ? RESULT_FAILED : RESULT_OK;
}

// Copes with a partly completed Load and with repeated calls: each handle is tested first, and the
// record is emptied at the end.
void C3DEngineGLES::ReleaseEgl() {
  // A scene left open gives its lock back.
  if (m_bInScene && m_context.m_pScreenBuffer) m_context.m_pScreenBuffer->Unlock();
  m_bInScene = false;
  if (m_context.m_hDisplay != EGL_NO_DISPLAY) {
    // EGL defers the destruction of a context or surface that is still current, so both are
    // detached first.
    eglMakeCurrent(m_context.m_hDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_context.m_hContext != EGL_NO_CONTEXT)
      eglDestroyContext(m_context.m_hDisplay, m_context.m_hContext);
    if (m_context.m_hSurface != EGL_NO_SURFACE)
      eglDestroySurface(m_context.m_hDisplay, m_context.m_hSurface);
    eglTerminate(m_context.m_hDisplay);
  }
  m_context = GLES_CONTEXT{EGL_NO_CONTEXT, EGL_NO_SURFACE, EGL_NO_DISPLAY, nullptr};
  m_pFrame.reset();
}

// Each light intensity is a single number repeated over red, green and blue, so 0.5 becomes (0.5,
// 0.5, 0.5, 1) and the light is colourless.
int32_t C3DEngineGLES::LightingOneInit(uint32_t index) {
  if (!m_pSharedInfos || index >= SHARED_LIGHT_COUNT) return RESULT_FAILED;
  LIGHT_INFOS& light = m_pSharedInfos->m_tabLight[index];
  // GL numbers its lights consecutively: index 2 is GL_LIGHT2.
  const GLenum name = GL_LIGHT0 + index;
  const GLfloat ambient[4] = {light.m_fAmbient, light.m_fAmbient, light.m_fAmbient, 1.0f};
  const GLfloat diffuse[4] = {light.m_fDiffuse, light.m_fDiffuse, light.m_fDiffuse, 1.0f};
  const GLfloat specular[4] = {light.m_fSpecular, light.m_fSpecular, light.m_fSpecular, 1.0f};
  glLightfv(name, GL_AMBIENT, ambient);
  glLightfv(name, GL_DIFFUSE, diffuse);
  glLightfv(name, GL_SPECULAR, specular);
  // The material follows the light initialised last.
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 50.0f);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 50.0f);
  glShadeModel(GL_SMOOTH);
  // Changes the shared record only; no direction is passed to GL here.
  light.m_vDirection = VECTOR3D(0.0f, 0.0f, 0.0f);
  // The last component, 1, makes the light positional. GL transforms the position by the modelview
  // matrix current at the glLightfv call.
  const GLfloat position[4] = {light.m_vPosition.x, light.m_vPosition.y, light.m_vPosition.z, 1.0f};
  glLightfv(name, GL_POSITION, position);
  SetEnabled(name, light.m_bEnableSetting != 0);
  return RESULT_OK;
}

// The fog mode stays at GL's default, exponential fog.
int32_t C3DEngineGLES::FogingInit() {
  if (!m_pSharedInfos) return RESULT_FAILED;
  GLfloat color[4];
  ColorOf(m_pSharedInfos->m_dwFogColor, color);
  glFogfv(GL_FOG_COLOR, color);
  glHint(GL_FOG_HINT, GL_NICEST);
  // GL uses start and end only in linear mode; in exponential mode the density sets the falloff.
  glFogf(GL_FOG_START, m_pSharedInfos->m_fFogStart);
  glFogf(GL_FOG_END, m_pSharedInfos->m_fFogEnd);
  glFogf(GL_FOG_DENSITY, m_pSharedInfos->m_fFogDensity);
  return RESULT_OK;
}

// May be called again before EndScene: the clear and the state setup are repeated, but the lock
// and the matrix push are skipped so that each stays at one per scene.
int32_t C3DEngineGLES::BeginScene() {
  if (!m_pSharedInfos) return RESULT_FAILED;
  eglWaitNative(EGL_CORE_NATIVE_ENGINE);
  const bool opening = !m_bInScene;
  CScreenBuffer* const buffer = m_context.m_pScreenBuffer;
  if (opening && buffer) buffer->Lock();
  if (!eglMakeCurrent(m_context.m_hDisplay, m_context.m_hSurface, m_context.m_hSurface,
                      m_context.m_hContext)) {
    // Only a lock taken by this call is given back; one from a scene already open remains for
    // EndScene.
    if (opening && buffer) buffer->Unlock();
    return RESULT_FAILED;
  }
  GLfloat clear[4];
  ColorOf(m_pSharedInfos->m_dwClearColor, clear);
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  FogingInit();
  LightingInit(LIGHTS_ALL);
  if (m_pCamera) m_pCamera->RenderNormal();
  glMatrixMode(GL_MODELVIEW);
  // Saves the modelview matrix beneath the identity loaded next; EndScene pops it.
  if (opening) glPushMatrix();
  glLoadIdentity();
  m_bInScene = true;
  C3DEngine::BeginScene();
  return RESULT_OK;
}

// Without an open scene this still flushes, swaps and detaches the context, but skips the pop, the
// copy and the unlock. A failed swap is reported only after the scene has been closed completely.
int32_t C3DEngineGLES::EndScene() {
  const bool closing = m_bInScene;
  if (closing) {
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
  }
  glFlush();
  // glReadPixels needs the context, so the copy comes before eglMakeCurrent detaches it; the
  // buffer stays locked until after that.
  if (closing) CopyFrameToScreen();
  const bool swapped =
      eglSwapBuffers(eglGetCurrentDisplay(), eglGetCurrentSurface(EGL_DRAW)) == EGL_TRUE;
  eglWaitGL();
  if (m_context.m_hDisplay != EGL_NO_DISPLAY)
    eglMakeCurrent(m_context.m_hDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (closing && m_context.m_pScreenBuffer) m_context.m_pScreenBuffer->Unlock();
  m_bInScene = false;
  C3DEngine::EndScene();
  return swapped ? RESULT_OK : RESULT_FAILED;
}

// GL stores the bottom row first and the screen buffer the top row, so rows are flipped. With a
// height of 240, screen row 0 takes frame row 239. When the sizes differ, the smaller width and
// height are copied, starting at the top left.
void C3DEngineGLES::CopyFrameToScreen() {
  CScreenBuffer* const buffer = m_context.m_pScreenBuffer;
  if (!buffer || !m_pFrame) return;
  const uint16_t width = m_wSurfaceWidth;
  const uint16_t height = m_wSurfaceHeight;
  // The frame memory is tightly packed. With GL's default alignment of 4, a row of 3 pixels would
  // take 8 bytes instead of 6 and the read would overrun the block.
  glPixelStorei(GL_PACK_ALIGNMENT, 2);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, m_pFrame.get());
  const uint16_t rows = height < buffer->GetHeight() ? height : buffer->GetHeight();
  const size_t columns = width < buffer->GetWidth() ? width : buffer->GetWidth();
  for (uint16_t row = 0; row < rows; row++) {
    const uint16_t* const source = m_pFrame.get() + static_cast<size_t>(height - 1 - row) * width;
    memcpy(buffer->GetRow(row), source, columns * sizeof(uint16_t));
  }
}

// Flags 0x11, shared and screen, create a C3DObjectGLESScreen. Without a kind bit, or when memory
// runs out, null goes on to Add3DObject, which therefore has to accept it.
C3DObject* C3DEngineGLES::Create3DObject(uint32_t flags, uint32_t renderFlags) {
  C3DObject* object = nullptr;
  if (flags & OBJECT_NORMAL) {
    object = new (std::nothrow) C3DObjectGLESNormal();
  } else if (flags & OBJECT_MULTI_TEXTURES) {
    object = new (std::nothrow) C3DObjectGLESMultiTextures();
  } else if (flags & OBJECT_POINT_SPRITE) {
    object = new (std::nothrow) C3DObjectGLESPointSprite();
  } else if (flags & OBJECT_SCREEN) {
    object = new (std::nothrow) C3DObjectGLESScreen();
  }
  return Add3DObject(object, flags, renderFlags);
}

int32_t C3DEngineGLES::Delete3DObject(C3DObject* object) { return Release3DObject(object); }

// The first two arguments are ignored. An unknown type leaves the pointer null, and
// Add3DObjectIndex is called all the same.
C3DObjectIndex* C3DEngineGLES::Create3DObjectIndex(uint32_t, uint32_t, INDEX_TYPE type) {
  C3DObjectIndex* index = nullptr;
  if (type == INDEX_TYPE_16) {
    index = new (std::nothrow) C3DObjectIndex16GLES();
  } else if (type == INDEX_TYPE_32) {
    index = new (std::nothrow) C3DObjectIndex32GLES();
  }
  return Add3DObjectIndex(index, type);
}

int32_t C3DEngineGLES::Delete3DObjectIndex(C3DObjectIndex* index) {
  return Release3DObjectIndex(index);
}

C3DTexture* C3DEngineGLES::CreateTexture(uint32_t flags, uint32_t format) {
  return AddTexture(new (std::nothrow) C3DTextureGLES(), flags, format);
}

int32_t C3DEngineGLES::DeleteTexture(C3DTexture* texture) { return ReleaseTexture(texture); }

// This renderer creates no shaders, so callers must expect null here and a failure from
// DeleteShader.
C3DShader* C3DEngineGLES::CreateShader(uint32_t, uint32_t) { return nullptr; }

int32_t C3DEngineGLES::DeleteShader(C3DShader*) { return RESULT_FAILED; }

C3DStencilShadow* C3DEngineGLES::CreateStencilShadow(uint32_t casters, uint32_t color) {
  return AddStencilShadow(new (std::nothrow) C3DStencilShadowGLES(m_pSharedInfos), casters, color);
}

int32_t C3DEngineGLES::DeleteStencilShadow(C3DStencilShadow* shadow) {
  return ReleaseStencilShadow(shadow);
}

// Tests only that a context exists, so it fails before Load and again after Unload.
int32_t C3DEngineGLES::StencilShadowCompatible() {
  return m_context.m_hContext != EGL_NO_CONTEXT ? RESULT_OK : RESULT_FAILED;
}
