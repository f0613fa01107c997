#pragma once
// The OpenGL ES object: one interleaved vertex array in client memory, its own 16- or 32-bit
// index buffer, the render flags turned into GL state, and one glDrawElements per sub-object.
// The leaf classes give the vertex layout; every accessor works from it and ignores vertices
// outside the array and fields the layout does not have (readers give zeros).
//
// A draw enables exactly the client arrays it sets and disables the others, so no array is
// left pointing into an object freed since. Records, ids, primitive types and cull modes
// outside their tables are skipped, and a draw never reads past its index or vertex array.

#include <GLES/gl.h>

#include <cstdint>

#include "engine3d/C3DObjectPrivate.h"
#include "engine3d/gles/C3DObjectIndexGLES.h"

// Byte offsets of the fields within one vertex; the position is at 0.
struct VERTEX_LAYOUT_GLES {
  static constexpr uint32_t NONE = 0xFFFFFFFF;
  uint32_t m_dwStride;  // bytes per vertex; 0: no vertex array at all
  uint32_t m_dwNormal;
  uint32_t m_dwColor;  // 4 bytes R, G, B, A
  uint32_t m_dwSpecular;
  uint32_t m_dwTexture1;  // u, then 1 - v
  uint32_t m_dwTexture2;
};

class C3DObjectGLES : public C3DObjectPrivate {
 public:
  // Frees the vertex array.
  ~C3DObjectGLES() override;

  // Frees the vertex array, then the object's tables, index buffer and texture slots.
  int32_t Unload() override;
  // Draws the sub-objects at draw positions 0 to count - 1 (SUBOBJ_ALL: all) with cull
  // modes, textures and, with RENDER_STATE_BLOCK, the state block.
  void Render(uint32_t count) override;
  void RenderOne(uint32_t subObject) override;
  // The same without state block, cull modes or textures; the texture coordinates go to the
  // active client texture unit.
  void RenderLight(uint32_t count) override;
  void RenderOneLight(uint32_t subObject) override;
  void* GetVertexBuffer() override;

  // A new own index buffer (16-bit by OBJECT_INDEX_16, 32-bit by OBJECT_INDEX_32, else by the
  // index count) and a zeroed vertex array.
  int32_t InitConstruct(uint32_t numSubObj, uint32_t numVertex, uint32_t numIndex) override;
  void EndConstruct(bool finalize) override;
  void SetOnePrimitiveType(uint32_t subObject, uint32_t type) override;
  uint32_t GetOnePrimitiveType(uint32_t subObject) override;
  void GetOnePrimitiveTypeEx(uint32_t subObject, uint32_t* out) override;
  void SetOneCullMode(uint32_t subObject, uint32_t mode) override;
  uint32_t GetOneCullMode(uint32_t subObject) override;
  void GetOneCullModeEx(uint32_t subObject, uint32_t* out) override;
  // The t-factor, and with RENDER_TFACTOR_ALPHA its alpha into every vertex colour.
  void SetTFactor(uint8_t alpha) override;
  // Issues the GL state of the render flags (fog, alpha, colour material, lights, lighting,
  // depth, shading); nothing is recorded.
  int32_t CreateStateBlock() override;
  void ApplyStateBlock() override;

  void SetVertex(uint32_t vertex, const VECTOR3D& position, uint32_t color, const VECTOR2D& uv,
                 const VECTOR3D& normal, uint32_t specular) override;
  void SetVertexPosition(uint32_t vertex, const VECTOR3D* position) override;
  void SetVertexTexture1(uint32_t vertex, const VECTOR2D* uv) override;
  void SetVertexTexture2(uint32_t vertex, const VECTOR2D* uv) override;
  void SetVertexNormal(uint32_t vertex, const VECTOR3D* normal) override;
  void SetVertexColor(uint32_t vertex, uint32_t color) override;
  void SetVertexSpecular(uint32_t vertex, uint32_t specular) override;
  void GetVertex(uint32_t vertex, VECTOR3D* position, uint32_t* color, VECTOR2D* uv,
                 VECTOR3D* normal, uint32_t* specular) override;
  VECTOR3D GetVertexPosition(uint32_t vertex) override;
  VECTOR2D GetVertexTexture1(uint32_t vertex) override;
  VECTOR2D GetVertexTexture2(uint32_t vertex) override;
  VECTOR3D GetVertexNormal(uint32_t vertex) override;
  uint32_t GetVertexColor(uint32_t vertex) override;
  uint32_t GetVertexSpecular(uint32_t vertex) override;

  // Client arrays from vertex firstVertex on (which must be below the vertex count). The
  // second texture coordinates and the specular colour are kept but never handed to GL: their
  // two operations do nothing.
  virtual void SetVertexPointer(uint32_t firstVertex);
  virtual void SetTexture1Pointer(uint32_t firstVertex);
  virtual void SetTexture2Pointer(uint32_t firstVertex);
  // The normal array, or disables it for a layout without normals.
  virtual void SetNormalPointer(uint32_t firstVertex);
  virtual void SetColorPointer(uint32_t firstVertex);
  virtual void SetSpecularPointer(uint32_t firstVertex);

  // GL culling of one sub-object: back faces of clockwise (CULL_CW) or counter-clockwise
  // (CULL_CCW) front faces; any other mode draws both sides, each lit as its own side.
  void SetCullModeGLES(uint32_t cullMode);

  uint8_t* m_pVertexBuffer;

 protected:
  explicit C3DObjectGLES(const VERTEX_LAYOUT_GLES& layout);

 private:
  C3DObjectIndexGLES* IndexGLES() const;
  // The record of sub-object s, null outside the table.
  ATTRIBUT* Record(uint32_t subObject) const;
  // The first byte of field offset of vertex, null when either is absent.
  uint8_t* Field(uint32_t vertex, uint32_t offset) const;
  void FreeVertices();
  // Draws positions first to first + count - 1 (cut at the records there are); full adds
  // the state block, cull modes and textures.
  void Draw(uint32_t first, uint32_t count, bool full);
  void DrawPosition(C3DObjectIndexGLES* index, uint32_t position, bool full);
  // Binds the textures of sub-object id by the render flags; returns the client units given
  // texture coordinates, one bit each.
  uint32_t BindTextures(uint32_t id, uint32_t firstVertex);
  const GLvoid* Pointer(uint32_t firstVertex, uint32_t offset) const;

  const VERTEX_LAYOUT_GLES& m_layout;
};
