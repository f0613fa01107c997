/*
 * Wraps the OpenGL ES renderer in subclasses that let the base class do the real work and report
 * it to one shared listener. Registration puts an installer into the world's renderer table; the
 * engine it creates hands out recording textures and recording screen objects, which copy what GL
 * was given into records and move these to the listener. To hear of the renderer's load, a
 * listener has to be set before the load begins.
 */
#include "bench/RecordingRenderer.h"

#include <new>

#include "engine3d/ObjectTypes.h"
#include "engine3d/gles/Api3DGLES.h"
#include "engine3d/gles/C3DEngineGLES.h"
#include "engine3d/gles/C3DObjectGLESScreen.h"
#include "engine3d/gles/C3DTextureGLES.h"

namespace {

// Not owned: whoever sets it keeps the listener alive until it is replaced or set to null.
CRenderListener* g_pListener = nullptr;

// Whatever is neither a list nor a fan counts as a strip.
GLenum ModeOf(uint32_t primitiveType) {
  switch (primitiveType) {
    case PRIMITIVE_TRIANGLE_LIST:
      return GL_TRIANGLES;
    case PRIMITIVE_TRIANGLE_FAN:
      return GL_TRIANGLE_FAN;
    default:
      return GL_TRIANGLE_STRIP;
  }
}

// A texture that reports its uploads.
class CRecordingTexture : public C3DTextureGLES {
 public:
  int32_t MakeTextureFromRaw(uint16_t width, uint16_t height, uint8_t bitsPerPixel,
                             const void* pixels, uint32_t flags, const char* name) override {
    // The two calls enclose the base's upload alone, so a listener that times it does not count
    // the parameter queries and the pixel copy below. The second comes after a failed upload too.
    if (g_pListener) g_pListener->Uploading();
    const int32_t result =
        C3DTextureGLES::MakeTextureFromRaw(width, height, bitsPerPixel, pixels, flags, name);
    if (!g_pListener) return result;
    g_pListener->Uploaded();
    if (result < 0 || !g_pListener->Records()) return result;
    RECORDED_TEXTURE texture{m_dwTextureID, name ? name : "", width, height,
                             static_cast<uint8_t>(bitsPerPixel / 8),
                             (m_dwFormat & TEXTURE_ALPHA) != 0, {}, {}};
    // The upload left the texture bound.
    for (size_t i = 0; i < TEXTURE_PARAMETER_COUNT; i++)
      glGetTexParameteriv(GL_TEXTURE_2D, TEXTURE_PARAMETERS[i], &texture.m_parameters[i]);
    if (!name) {
      const uint8_t* const bytes = static_cast<const uint8_t*>(pixels);
      // Widening to size_t comes first because two uint16_t multiply as int, which 65535 * 65535
      // would overflow.
      texture.m_pixels.assign(bytes, bytes + size_t{width} * height * (bitsPerPixel / 8u));
    }
    g_pListener->TextureRecorded(std::move(texture));
    return result;
  }
};

// The screen object, reporting each sub-object it draws.
class CRecordingScreenObject : public C3DObjectGLESScreen {
 public:
  void Render(uint32_t count) override {
    C3DObjectGLESScreen::Render(count);
    const uint32_t n = count == SUBOBJ_ALL ? m_dwNumSubObj : count;
    // A count above the object's own is cut: Render(3) on two sub-objects records 0 and 1.
    for (uint32_t s = 0; s < n && s < m_dwNumSubObj; s++) Record(s);
  }
  void RenderOne(uint32_t subObject) override {
    C3DObjectGLESScreen::RenderOne(subObject);
    Record(subObject);
  }

 private:
  void Record(uint32_t subObject) {
    // Leaves before any copy or GL query when nobody records.
    if (!g_pListener || !g_pListener->Records() || !m_pVertexBuffer || !GetIndexBuffer()) return;
    ATTRIBUT record;
    GetSubObjParsing(subObject, &record);
    RECORDED_DRAW draw;
    // The array is copied whole so that the indices stay valid without rebasing.
    draw.m_vertices.assign(m_pVertexBuffer,
                           m_pVertexBuffer + size_t{m_dwNumVertex} * sizeof(SCREEN_VERTEX_GLES));
    const uint16_t* const indices = static_cast<const uint16_t*>(GetIndexBuffer());
    draw.m_indices.assign(indices + record.m_dwIndexStart,
                          indices + record.m_dwIndexStart + record.m_dwNumIndex);
    draw.m_mode = ModeOf(record.m_dwPrimitiveType);
    glGetFloatv(GL_PROJECTION_MATRIX, draw.m_projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, draw.m_modelView);
    C3DTexture* const texture = GetOneTexture(subObject, 0);
    draw.m_texture = texture ? static_cast<C3DTextureGLES*>(texture)->m_dwTextureID : 0;
    // These two come from the object's flags; the lights and colour material are asked of GL as
    // the draw left them.
    draw.m_bBlend = (m_dwRenderFlags & RENDER_ALPHA) != 0;
    draw.m_bLighting = (m_dwRenderFlags & RENDER_LIGHTING) != 0;
    draw.m_bLights[0] = glIsEnabled(GL_LIGHT0) == GL_TRUE;
    draw.m_bLights[1] = glIsEnabled(GL_LIGHT1) == GL_TRUE;
    draw.m_bColorMaterial = glIsEnabled(GL_COLOR_MATERIAL) == GL_TRUE;
    g_pListener->Drawn(std::move(draw));
  }
};

class CRecordingEngine : public C3DEngineGLES {
 public:
  int32_t Load(SHARED_INFOS* sharedInfos, void* surface) override {
    if (g_pListener) g_pListener->RendererLoading();
    const int32_t result = C3DEngineGLES::Load(sharedInfos, surface);
    if (g_pListener) g_pListener->RendererLoaded();
    return result;
  }
  C3DObject* Create3DObject(uint32_t flags, uint32_t renderFlags) override {
    // Other kinds of object stay plain, and their draws go unreported.
    if (!(flags & OBJECT_SCREEN)) return C3DEngineGLES::Create3DObject(flags, renderFlags);
    return Add3DObject(new (std::nothrow) CRecordingScreenObject(), flags, renderFlags);
  }
  C3DTexture* CreateTexture(uint32_t flags, uint32_t format) override {
    return AddTexture(new (std::nothrow) CRecordingTexture(), flags, format);
  }
};

void* InstallRecordingEngine() {
  // A void pointer forgets its type, so the cast fixes which base class's address is handed over.
  return static_cast<C3DEngineApi*>(new (std::nothrow) CRecordingEngine());
}

}  // namespace

// Textures and objects that already exist report to the new listener too, as they read the pointer
// at each call.
void eSetRenderListener(CRenderListener* listener) { g_pListener = listener; }

void eRegisterRecordingRenderer(CWorld* world) {
  world->GetpftEngine()->m_tabRenderer[PFT_RENDERER_OPENGLES] = {
      GetInfos_3D_GLES, InstallRecordingEngine, UninstallApi_3D_GLES};
}
