/*
 * Draws one slot's shadow in a fixed sequence: Render saves the GL state, counts the volume's
 * faces into the stencil buffer, blends black over the pixels whose count is not zero, draws the
 * construction lines if asked, and restores the state. The steps lean on each other: the darkening
 * needs the stencil test and blending that the counting turned on, and the line drawing needs the
 * colour writes that the darkening turned back on. Points go to GL straight from client memory
 * under an identity model-view matrix.
 */
#include "engine3d/gles/C3DStencilShadowGLES.h"

#include <GLES/gl.h>

#include "engine3d/C3DEngine.h"
#include "engine3d/gles/GlesSwitches.h"

namespace {

constexpr GLsizei POINT_STRIDE = sizeof(VECTOR3D);
constexpr GLuint ALL_BITS = 0xFFFFFFFF;
// Capabilities the drawing switches, besides the textures of every unit.
constexpr GLenum CAPABILITIES[] = {GL_COLOR_MATERIAL, GL_CULL_FACE,    GL_LIGHTING,
                                   GL_DEPTH_TEST,     GL_STENCIL_TEST, GL_BLEND};
constexpr size_t CAPABILITY_COUNT = sizeof(CAPABILITIES) / sizeof(CAPABILITIES[0]);

// Every GL state the drawing changes; the two matrices are kept on their stacks.
struct GL_STATE {
  // Kept in the order of CAPABILITIES, so that Restore can walk both with one index.
  GLboolean m_capabilities[CAPABILITY_COUNT];
  GLboolean m_textures[TEXTURE_STAGES];
  GLboolean m_texCoordArrays[TEXTURE_STAGES];
  GLboolean m_vertexArray, m_normalArray, m_colorArray;
  GLint m_activeTexture, m_clientActiveTexture;
  GLint m_cullFaceMode, m_frontFace, m_depthFunc, m_matrixMode;
  GLint m_stencilFunc, m_stencilRef, m_stencilValueMask, m_stencilWriteMask, m_stencilClear;
  GLint m_stencilFail, m_stencilDepthFail, m_stencilPass;
  GLint m_blendSrc, m_blendDst;
  GLboolean m_depthMask, m_colorMask[4];
  GLfloat m_color[4];
  GLint m_vertexSize, m_vertexType, m_vertexStride;
  GLvoid* m_vertexPointer;
};

// Only for state of a single value; a name that yields several, such as GL_COLOR_WRITEMASK, would
// write past value.
GLint Integer(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}

// Saves the state, then leaves only the vertex array on and every texture unit off.
GL_STATE SaveAndClear() {
  GL_STATE s;
  for (size_t i = 0; i < CAPABILITY_COUNT; i++) s.m_capabilities[i] = glIsEnabled(CAPABILITIES[i]);
  // Both unit selectors are read before the loop below moves them; read later, they would name the
  // last unit.
  s.m_activeTexture = Integer(GL_ACTIVE_TEXTURE);
  s.m_clientActiveTexture = Integer(GL_CLIENT_ACTIVE_TEXTURE);
  // Texture enables and coordinate arrays belong to a unit, so each unit has to be selected before
  // its flags can be read or cleared.
  for (GLuint u = 0; u < TEXTURE_STAGES; u++) {
    glActiveTexture(GL_TEXTURE0 + u);
    glClientActiveTexture(GL_TEXTURE0 + u);
    s.m_textures[u] = glIsEnabled(GL_TEXTURE_2D);
    s.m_texCoordArrays[u] = glIsEnabled(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  s.m_vertexArray = glIsEnabled(GL_VERTEX_ARRAY);
  s.m_normalArray = glIsEnabled(GL_NORMAL_ARRAY);
  s.m_colorArray = glIsEnabled(GL_COLOR_ARRAY);
  s.m_cullFaceMode = Integer(GL_CULL_FACE_MODE);
  s.m_frontFace = Integer(GL_FRONT_FACE);
  s.m_depthFunc = Integer(GL_DEPTH_FUNC);
  s.m_matrixMode = Integer(GL_MATRIX_MODE);
  s.m_stencilFunc = Integer(GL_STENCIL_FUNC);
  s.m_stencilRef = Integer(GL_STENCIL_REF);
  s.m_stencilValueMask = Integer(GL_STENCIL_VALUE_MASK);
  s.m_stencilWriteMask = Integer(GL_STENCIL_WRITEMASK);
  s.m_stencilClear = Integer(GL_STENCIL_CLEAR_VALUE);
  s.m_stencilFail = Integer(GL_STENCIL_FAIL);
  s.m_stencilDepthFail = Integer(GL_STENCIL_PASS_DEPTH_FAIL);
  s.m_stencilPass = Integer(GL_STENCIL_PASS_DEPTH_PASS);
  s.m_blendSrc = Integer(GL_BLEND_SRC);
  s.m_blendDst = Integer(GL_BLEND_DST);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &s.m_depthMask);
  glGetBooleanv(GL_COLOR_WRITEMASK, s.m_colorMask);
  glGetFloatv(GL_CURRENT_COLOR, s.m_color);
  s.m_vertexSize = Integer(GL_VERTEX_ARRAY_SIZE);
  s.m_vertexType = Integer(GL_VERTEX_ARRAY_TYPE);
  s.m_vertexStride = Integer(GL_VERTEX_ARRAY_STRIDE);
  glGetPointerv(GL_VERTEX_ARRAY_POINTER, &s.m_vertexPointer);
  // Both matrices are pushed because the camera and LoadIdentityModelView overwrite the top
  // entries. OpenGL ES 1.1 guarantees only two entries on the projection stack, so a caller should
  // not hold a pushed projection of its own.
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();

  // With the colour array, lighting and textures off, the colour of a draw is simply the last
  // glColor4f.
  glEnableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisable(GL_COLOR_MATERIAL);
  glDisable(GL_LIGHTING);
  return s;
}

// Undoes one SaveAndClear and must run exactly once for it, because the matrix stacks are popped
// here.
void Restore(const GL_STATE& s) {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  // The saved mode comes back only after both pops, each of which has to select its own stack.
  glMatrixMode(static_cast<GLenum>(s.m_matrixMode));
  for (size_t i = 0; i < CAPABILITY_COUNT; i++) SetEnabled(CAPABILITIES[i], s.m_capabilities[i]);
  for (GLuint u = 0; u < TEXTURE_STAGES; u++) {
    glActiveTexture(GL_TEXTURE0 + u);
    glClientActiveTexture(GL_TEXTURE0 + u);
    SetEnabled(GL_TEXTURE_2D, s.m_textures[u]);
    SetClientEnabled(GL_TEXTURE_COORD_ARRAY, s.m_texCoordArrays[u]);
  }
  // The selectors come back after the loop, which leaves the last unit selected.
  glActiveTexture(static_cast<GLenum>(s.m_activeTexture));
  glClientActiveTexture(static_cast<GLenum>(s.m_clientActiveTexture));
  SetClientEnabled(GL_VERTEX_ARRAY, s.m_vertexArray);
  SetClientEnabled(GL_NORMAL_ARRAY, s.m_normalArray);
  SetClientEnabled(GL_COLOR_ARRAY, s.m_colorArray);
  glVertexPointer(s.m_vertexSize, static_cast<GLenum>(s.m_vertexType), s.m_vertexStride,
                  s.m_vertexPointer);
  glCullFace(static_cast<GLenum>(s.m_cullFaceMode));
  glFrontFace(static_cast<GLenum>(s.m_frontFace));
  glDepthFunc(static_cast<GLenum>(s.m_depthFunc));
  glDepthMask(s.m_depthMask);
  glStencilFunc(static_cast<GLenum>(s.m_stencilFunc), s.m_stencilRef,
                static_cast<GLuint>(s.m_stencilValueMask));
  glStencilMask(static_cast<GLuint>(s.m_stencilWriteMask));
  glClearStencil(s.m_stencilClear);
  glStencilOp(static_cast<GLenum>(s.m_stencilFail), static_cast<GLenum>(s.m_stencilDepthFail),
              static_cast<GLenum>(s.m_stencilPass));
  glBlendFunc(static_cast<GLenum>(s.m_blendSrc), static_cast<GLenum>(s.m_blendDst));
  glColorMask(s.m_colorMask[0], s.m_colorMask[1], s.m_colorMask[2], s.m_colorMask[3]);
  glColor4f(s.m_color[0], s.m_color[1], s.m_color[2], s.m_color[3]);
}

// The points are read from client memory during glDrawArrays, so they must stay alive until it
// returns.
void DrawPoints(const VECTOR3D* points, size_t count, GLenum mode) {
  glVertexPointer(3, GL_FLOAT, POINT_STRIDE, points);
  glDrawArrays(mode, 0, static_cast<GLsizei>(count));
}

// The mode is switched first, because the camera's calls leave GL_PROJECTION selected.
void LoadIdentityModelView() {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

}  // namespace

C3DStencilShadowGLES::C3DStencilShadowGLES(SHARED_INFOS* sharedInfos)
    : C3DStencilShadow(sharedInfos) {}

C3DStencilShadowGLES::~C3DStencilShadowGLES() = default;

// Any negative result of the base becomes RESULT_FAILED, any other RESULT_OK.
int32_t C3DStencilShadowGLES::Load(uint32_t maxObjects, uint32_t color) {
  return C3DStencilShadow::Load(maxObjects, color) < 0 ? RESULT_FAILED : RESULT_OK;
}

int32_t C3DStencilShadowGLES::Unload() {
  return C3DStencilShadow::Unload() < 0 ? RESULT_FAILED : RESULT_OK;
}

void C3DStencilShadowGLES::Render(uint32_t slot) {
  const STENCIL_SHADOW_OBJECT* const s = Slot(slot);
  const C3DEngine* const engine = eGet3DEngine(m_pSharedInfos);
  CCamera* const camera = engine ? engine->GetCamera() : nullptr;
  // These refusals come before the state is saved, so a slot with nothing to draw needs no
  // Restore.
  if (!s || s->m_dwNumSideVertices == 0 || !s->m_pSideVertices || !camera) return;
  const GL_STATE saved = SaveAndClear();
  camera->RenderNormal();
  LoadIdentityModelView();
  CountVolume(*s);
  // The darkening rectangle is given in pixels, so the projection changes between the two steps.
  camera->RenderScreen();
  LoadIdentityModelView();
  Darken();
  if (m_bShowConstruct) {
    camera->RenderNormal();
    LoadIdentityModelView();
    ShowConstruct(*s);
  }
  Restore(saved);
}

void C3DStencilShadowGLES::CountVolume(const STENCIL_SHADOW_OBJECT& slot) const {
  glCullFace(GL_BACK);
  glEnable(GL_CULL_FACE);
  // The volume is tested against the scene's depth but must not write its own, or faces of the
  // first pass could hide those of the second.
  glDepthMask(GL_FALSE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_STENCIL_TEST);
  // The write mask also limits glClear, so it is opened before the clear.
  glStencilMask(ALL_BITS);
  glClearStencil(0);
  glClear(GL_STENCIL_BUFFER_BIT);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glStencilFunc(GL_ALWAYS, 1, ALL_BITS);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(0.0f, 0.0f, 0.0f, 0.0f);
  const struct {
    GLenum m_front;
    GLenum m_operation;
  } passes[] = {{GL_CCW, GL_INCR}, {GL_CW, GL_DECR}};
  // With back faces culled, changing the front winding selects the faces a pass draws. For a
  // simple volume seen from outside, a scene point within it has one face in front that adds 1 and
  // a rear face that fails the depth test, so its count stays 1; a point beyond the volume gets 1
  // - 1 = 0. The adding pass runs first because GL_DECR stops at zero: taking away first would
  // leave that far point at 1.
  for (const auto& pass : passes) {
    glFrontFace(pass.m_front);
    glStencilOp(GL_KEEP, GL_KEEP, pass.m_operation);
    DrawPoints(slot.m_pSideVertices, slot.m_dwNumSideVertices, GL_TRIANGLES);
    if (slot.m_dwNumCapVertices != 0)
      DrawPoints(slot.m_pCapVertices, slot.m_dwNumCapVertices, GL_TRIANGLES);
  }
}

void C3DStencilShadowGLES::Darken() const {
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // The rectangle has to cover its pixels whatever their depth, and without culling the winding
  // left by the last counting pass does not matter.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glStencilFunc(GL_NOTEQUAL, 0, ALL_BITS);
  // Each darkened pixel's count goes back to zero.
  glStencilOp(GL_KEEP, GL_KEEP, GL_ZERO);
  // The top byte of the colour is the share of the scene that stays: 0x80 gives 128 / 255 = 0.50,
  // so black is blended in at 0.50 and halves the pixel, while 0xFF gives black at 0 and changes
  // nothing.
  const float alpha = static_cast<float>(m_dwColor >> 24) / 255.0f;
  glColor4f(0.0f, 0.0f, 0.0f, 1.0f - alpha);
  const float w = static_cast<float>(m_pSharedInfos->m_wWidth);
  const float h = static_cast<float>(m_pSharedInfos->m_wHeight);
  // Two triangles sharing the diagonal from (0, 0) to (w, h) fill the screen.
  const VECTOR3D screen[] = {VECTOR3D(0.0f, 0.0f, 0.0f), VECTOR3D(w, h, 0.0f),
                             VECTOR3D(0.0f, h, 0.0f),    VECTOR3D(0.0f, 0.0f, 0.0f),
                             VECTOR3D(w, 0.0f, 0.0f),    VECTOR3D(w, h, 0.0f)};
  DrawPoints(screen, sizeof(screen) / sizeof(screen[0]), GL_TRIANGLES);
}

void C3DStencilShadowGLES::ShowConstruct(const STENCIL_SHADOW_OBJECT& slot) const {
  // The lines are opaque and tested against the scene's depth only, so the stencil test and
  // blending of the shadow go off.
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  DrawPoints(slot.m_pSideVertices, slot.m_dwNumSideVertices, GL_LINES);
}
