#pragma once
// The back-end-neutral layer of the 3D objects: the end of a construction with optional
// smooth normals, the texture slots (attached from memory, the package or a file through the
// engine's factories), building an object as the merge of other objects, and the procedural
// models (C3DObjectProcedural.cpp).
//
// Texture references: every non-null slot holds one reference. An attach call stores the
// texture it made or found into its slots, each taking a reference, then gives back the one
// the factory counted for it; a slot that is cleared or overwritten gives its reference back.

#include <cstdint>

#include "engine3d/C3DObject.h"
#include "engine3d/ProceduralModels.h"

class C3DObjectPrivate : public C3DObject {
 public:
  C3DObjectPrivate() = default;
  ~C3DObjectPrivate() override = default;

  // Computes normals once when OBJECT_COMPUTE_NORMALS is set (and clears it), except for
  // screen and point-sprite objects; builds the state block when finalize is true.
  void EndConstruct(bool finalize) override;
  // Smooth vertex normals from the triangles of every sub-object, through the current index
  // buffer, which must be open. Ranges are cut at the end of the index buffer and triangles
  // with a corner outside the vertices are skipped.
  void ComputeNormals() override;
  // Adds the unit normal of triangle (a, b, c) to its three corners, renormalising each;
  // nothing when a corner is not a vertex.
  void ComputeOneNormals(uint32_t a, uint32_t b, uint32_t c);

  // Null data or a size of 0 clears the slots instead of making a texture.
  int32_t MakeTextureFromAddress(uint32_t textureFlags, uint32_t textureFormat, void* data,
                                 uint32_t size, uint32_t count, uint32_t stage,
                                 const char* name) override;
  int32_t MakeOneTextureFromAddress(uint32_t textureFlags, uint32_t textureFormat, void* data,
                                    uint32_t size, uint32_t subObject, uint32_t stage,
                                    const char* name) override;
  int32_t LoadTextureFromPacker(uint32_t textureFlags, uint32_t textureFormat, _RES_PACKER* packer,
                                uint32_t count, uint32_t stage) override;
  int32_t LoadOneTextureFromPacker(uint32_t textureFlags, uint32_t textureFormat,
                                   _RES_PACKER* packer, uint32_t subObject,
                                   uint32_t stage) override;
  // An empty path clears the slots instead of loading a texture.
  int32_t LoadTextureFromFile(uint32_t textureFlags, uint32_t textureFormat, const char* path,
                              uint32_t count, uint32_t stage) override;
  int32_t LoadOneTextureFromFile(uint32_t textureFlags, uint32_t textureFormat, const char* path,
                                 uint32_t subObject, uint32_t stage) override;
  // Not available: a trace line and RESULT_FAILED.
  int32_t SaveTextureToFile(const char* path, uint32_t stage) override;
  void SetTexture(C3DTexture* texture, uint32_t count, uint32_t stage) override;
  void SetOneTexture(C3DTexture* texture, uint32_t subObject, uint32_t stage) override;
  // Null for an empty slot or one outside the table.
  C3DTexture* GetOneTexture(uint32_t subObject, uint32_t stage) override;
  int32_t DeleteTexture(uint32_t count, uint32_t stage) override;
  int32_t DeleteOneTexture(uint32_t subObject, uint32_t stage) override;

  // Rebuilds this object from the sources, each placed by its current matrix (positions
  // moved, normals turned), their sub-objects in order with their cull modes as drawn and
  // their textures. Refused before anything changes when a source is null, is this object,
  // or has no index buffer or matrix.
  int32_t ConstructFromObjects(C3DObject** sources, uint32_t sourceCount) override;

  // Builds the shape of modelType (MODEL_TYPE_*) from its record through the construction
  // interface. Every builder refuses, before anything changes, a record it cannot build: a
  // count too small or so large that the vertices or indices would pass a model's limits
  // (RAW_MAX_VERTICES, RAW_MAX_INDICES), a size, radius or height that is not finite, an
  // unknown axis, or ends at equal heights; a failing InitConstruct leaves the object empty.
  // Faces wind counter-clockwise seen from outside (from inside for the box of mapping 2, from
  // above for the random plane), as computed normals have them. The cull mode follows the
  // render flags: RENDER_CULL_NONE, then RENDER_CULL_CCW, then RENDER_CULL_CW, else CULL_NONE;
  // the random plane's as LoadFromRaw sets it.
  int32_t ConstructFromModel(uint32_t modelType, void* modelRecord) override;
  int32_t ConstructModelSphere(MODEL_SPHERE* model);
  int32_t ConstructModelDemiSphere(MODEL_SPHERE* model);
  int32_t ConstructModelDisk(MODEL_DISK* model);
  int32_t ConstructModelPlane(MODEL_PLANE* model);
  int32_t ConstructModelBox(MODEL_BOX* model);
  int32_t ConstructModelArrow(MODEL_ARROW* model);
  int32_t ConstructModelFrustrum(MODEL_FRUSTRUM* model);
  int32_t ConstructModelRandomPlane(MODEL_RANDOM_PLANE* model);
  int32_t ConstructModelCylinder(MODEL_CYLINDER* model);

 private:
  // The number of sub-objects a count argument names, at most the sub-object count.
  uint32_t SubObjectsOf(uint32_t count) const;
  // Makes a texture with make (unless clear is set, which clears the slots instead), stores it
  // into sub-objects 0 to count - 1 or into one sub-object, and gives back the factory's
  // reference. RESULT_FAILED, slots unchanged, when no texture comes.
  template <typename Make>
  int32_t Attach(bool clear, Make make, uint32_t target, bool one, uint32_t stage);
  bool CanMerge(C3DObject* const* sources, uint32_t sourceCount) const;
  void MergeIndices(C3DObject* const* sources, uint32_t sourceCount);
  void MergeVertices(C3DObject* const* sources, uint32_t sourceCount);
  void MergeSubObjects(C3DObject* const* sources, uint32_t sourceCount);
  // The common frame of a shape: InitConstruct with the counts, write between BeginConstruct
  // and EndConstruct(true). finalNormals clears OBJECT_COMPUTE_NORMALS first.
  template <typename Write>
  int32_t BuildShape(uint32_t numSubObj, uint32_t numVertex, uint32_t numIndex, bool finalNormals,
                     Write write);
  // The sphere, or with demi the half with z >= 0 closed at the poles.
  int32_t BuildSphere(MODEL_SPHERE* model, bool demi);
  // The cull mode of a built shape, from the render flags.
  uint32_t ShapeCullMode() const;
  // Gives the opposite border vertices of a random plane of n cells per side, and then its
  // four corners, one normal each, so that tiles join without a seam.
  void JoinSeamNormals(uint32_t n);
};
