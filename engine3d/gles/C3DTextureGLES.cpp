/*
 * Keeps one GL texture name per object: MakeTextureFromRaw replaces it, Render and RenderLight
 * bind it, ScreenShot fills it from the frame, and Unload and the destructor delete it. m_dwFormat
 * steers the pixel format, the filters, the blending and the environment, so it has to be set
 * before the upload. GL calls act on the current context, so the renderer's has to be current;
 * ScreenShot selects it itself.
 */
#include "engine3d/gles/C3DTextureGLES.h"

#include <GLES/gl.h>

#include "engine3d/ObjectTypes.h"
#include "engine3d/gles/GlesContext.h"
#include "engine3d/gles/GlesSwitches.h"

namespace {

// The GL format of a pixel depth; 0 for a depth that cannot be uploaded.
GLenum FormatOfDepth(uint8_t bitsPerPixel, uint32_t format) {
  switch (bitsPerPixel) {
    case 8:
      // The single byte is opacity for an alpha texture and brightness otherwise.
      return (format & TEXTURE_ALPHA) ? GL_ALPHA : GL_LUMINANCE;
    case 16:
      return GL_LUMINANCE_ALPHA;
    case 24:
      return GL_RGB;
    case 32:
      return GL_RGBA;
    default:
      return 0;
  }
}

// Drops errors left by earlier calls, so that the next glGetError speaks of one call only.
void ClearGlErrors() {
  // The limit ends the loop even if glGetError keeps answering with an error.
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; i++) {
  }
}

// A power of two, as core OpenGL ES 1.1 requires of texture sizes.
constexpr GLsizei CAPTURE_SIZE = 512;

}  // namespace

C3DTextureGLES::C3DTextureGLES() : m_dwTextureID(0) {}

C3DTextureGLES::~C3DTextureGLES() { DeleteName(); }

int32_t C3DTextureGLES::Unload() {
  C3DTexture::Unload();
  DeleteName();
  return RESULT_OK;
}

void C3DTextureGLES::DeleteName() {
  // With the name reset to 0 below, Unload followed by the destructor deletes it once only.
  if (m_dwTextureID == 0) return;
  const GLuint name = m_dwTextureID;
  glDeleteTextures(1, &name);
  m_dwTextureID = 0;
}

int32_t C3DTextureGLES::MakeTextureFromRaw(uint16_t width, uint16_t height, uint8_t bitsPerPixel,
                                           const void* pixels, uint32_t flags, const char* name) {
  const GLenum format = FormatOfDepth(bitsPerPixel, m_dwFormat);
  if (format == 0) return RESULT_FAILED;
  m_bBitsPerPixel = bitsPerPixel;
  m_wWidth = width;
  m_wHeight = height;

  DeleteName();
  GLuint texture = 0;
  glGenTextures(1, &texture);
  if (texture == 0) return RESULT_FAILED;
  m_dwTextureID = texture;
  glBindTexture(GL_TEXTURE_2D, texture);
  SetParameters();
  // Rows are packed: 5 pixels of 24 bits take 15 bytes, where GL's default alignment of 4 would
  // step 16 bytes from row to row.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  ClearGlErrors();
  // OpenGL ES 1.1 does not convert between formats here, so the internal and the pixel format must
  // be the same.
  glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
  if (glGetError() != GL_NO_ERROR) {
    DeleteName();
    return RESULT_FAILED;
  }
  return C3DTexture::MakeTextureFromRaw(width, height, bitsPerPixel, pixels, flags, name);
}

void C3DTextureGLES::SetParameters() const {
  const GLfloat wrap = (m_dwFlags & TEXTURE_WRAP) ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // Only level 0 is uploaded, and GL's default minifying filter reads mipmaps, which would leave
  // the texture incomplete.
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  (m_dwFormat & TEXTURE_MIN_NEAREST) ? GL_NEAREST : GL_LINEAR);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                  (m_dwFormat & TEXTURE_MAG_NEAREST) ? GL_NEAREST : GL_LINEAR);
}

void C3DTextureGLES::Render(uint32_t renderFlags, uint32_t stage) {
  // Blending and the alpha test are not kept per unit, so with several stages the last Render call
  // decides them.
  const bool blend = m_pSharedInfos && m_pSharedInfos->m_bAlphaEnable &&
                     (renderFlags & RENDER_ALPHA) && (m_dwFormat & TEXTURE_ALPHA);
  SetEnabled(GL_BLEND, blend);
  SetEnabled(GL_ALPHA_TEST, blend);
  glBlendFunc(GL_SRC_ALPHA, (m_dwFormat & TEXTURE_ADDITIVE) ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0 + stage);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, m_dwTextureID);
  SetEnvironment();
}

void C3DTextureGLES::SetEnvironment() const {
  if (m_dwFormat & TEXTURE_REPLACE) {
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  } else if (m_dwFormat & TEXTURE_INTERPOLATE) {
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    // Each colour channel becomes previous x c + texture x (1 - c), c being the primary colour: at
    // c = 0.25 a quarter comes from the previous stage and three quarters from this texture.
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_INTERPOLATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_PREVIOUS);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC2_RGB, GL_PRIMARY_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_COLOR);
  } else {
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
  }
}

void C3DTextureGLES::RenderLight(uint32_t) { glBindTexture(GL_TEXTURE_2D, m_dwTextureID); }

int32_t C3DTextureGLES::ScreenShot(uint32_t stage) {
  const GLES_CONTEXT* const context =
      m_pSharedInfos ? static_cast<const GLES_CONTEXT*>(m_pSharedInfos->m_pRendererContext)
                     : nullptr;
  if (!context) return RESULT_FAILED;
  eglWaitGL();
  eglMakeCurrent(context->m_hDisplay, context->m_hSurface, context->m_hSurface,
                 context->m_hContext);
  glActiveTexture(GL_TEXTURE0 + stage);
  glEnable(GL_TEXTURE_2D);
  RenderLight(stage);
  glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, CAPTURE_SIZE, CAPTURE_SIZE, 0);
  return RESULT_OK;
}
