#pragma once
// A frame of the game as GL saw it: the textures uploaded before it and the draws it issued,
// recorded once so that a bare program can issue the same work straight through GL. The
// file form is this machine's own (native byte order), for one run of the benchmarks.

#include <GLES/gl.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine3d/gles/ScreenVertexGLES.h"

// The one layout of vertex of the recorded draws, the screen object's, which the draws hand GL
// as position (3 floats), colour (4 bytes) and texture coordinates (2 floats).
static_assert(offsetof(SCREEN_VERTEX_GLES, m_vPosition) == 0 &&
                  sizeof(SCREEN_VERTEX_GLES::m_vPosition) == 3 * sizeof(GLfloat) &&
                  sizeof(SCREEN_VERTEX_GLES::m_dwColor) == 4 * sizeof(GLubyte) &&
                  sizeof(SCREEN_VERTEX_GLES::m_vTexture1) == 2 * sizeof(GLfloat),
              "the recorded draws' vertex pointers");
constexpr GLsizei RECORDED_VERTEX_STRIDE = sizeof(SCREEN_VERTEX_GLES);
constexpr size_t RECORDED_COLOR_OFFSET = offsetof(SCREEN_VERTEX_GLES, m_dwColor);
constexpr size_t RECORDED_TEXTURE_OFFSET = offsetof(SCREEN_VERTEX_GLES, m_vTexture1);

// One draw of the frame.
struct RECORDED_DRAW {
  std::vector<uint8_t> m_vertices;  // the whole vertex array of the object at the draw
  std::vector<uint16_t> m_indices;  // the indices of the sub-object drawn
  GLenum m_mode;
  GLfloat m_projection[16];
  GLfloat m_modelView[16];
  GLuint m_texture;  // the GL name in the recorded run; 0 for none
  bool m_bBlend;
  bool m_bLighting;
  bool m_bLights[2];  // GL_LIGHT0 and GL_LIGHT1, for a lit draw
  // Switched on, it takes the current colour into the material, which lit draws then use.
  bool m_bColorMaterial;
};

// The texture parameters a recorded texture keeps, in the order of its m_parameters.
constexpr GLenum TEXTURE_PARAMETERS[] = {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T,
                                         GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER};
constexpr size_t TEXTURE_PARAMETER_COUNT = sizeof(TEXTURE_PARAMETERS) / sizeof(GLenum);

// One texture upload: a picture of the package by its entry name, or pixels the program made
// itself (the font's atlas), kept here.
struct RECORDED_TEXTURE {
  GLuint m_name;  // the GL name in the recorded run
  std::string m_entry;
  uint16_t m_wWidth;
  uint16_t m_wHeight;
  uint8_t m_bChannels;  // 1 to 4, 8 bits each
  bool m_bAlpha;        // one channel is alpha, not luminance
  GLint m_parameters[TEXTURE_PARAMETER_COUNT];
  std::vector<uint8_t> m_pixels;  // only without an entry: rows packed, bottom row first
};

struct RECORDED_FRAME {
  std::vector<RECORDED_TEXTURE> m_textures;  // in upload order
  std::vector<RECORDED_DRAW> m_draws;
};

// The GL format a texture is uploaded in.
GLenum eUploadFormat(const RECORDED_TEXTURE& texture);

// The draws with the least GL state: what the game's draws run with is set once (no depth
// test: the game's screen objects draw without it; source-alpha blending), what changes between
// draws is set when it changes, nothing else. names, when given, turns a recorded texture name
// into the one to bind (it is indexed by the recorded name).
void eDrawRecorded(const std::vector<RECORDED_DRAW>& draws, const std::vector<GLuint>* names);

bool eWriteRecordedFrame(const RECORDED_FRAME& frame, const char* path);
bool eReadRecordedFrame(const char* path, RECORDED_FRAME* frame);
