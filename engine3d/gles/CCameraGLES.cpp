/*
 * Loads the shared matrices into GL_PROJECTION and leaves that mode selected, so a caller must
 * switch before touching the model-view matrix.
 */
#include "engine3d/gles/CCameraGLES.h"

#include <GLES/gl.h>

int32_t CCameraGLES::RenderNormal() {
  if (!m_pSharedInfos) return RESULT_FAILED;
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(m_pSharedInfos->m_matProjection.m);
  glMultMatrixf(m_pSharedInfos->m_matView.m);
  return RESULT_OK;
}

int32_t CCameraGLES::RenderScreen() {
  if (!m_pSharedInfos) return RESULT_FAILED;
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(m_pSharedInfos->m_matScreen.m);
  return RESULT_OK;
}
