// Model files and geometric queries of C3DObject. No model reader is built yet: loading and
// saving fail, and the queries report an empty box and no hit.

#include <cfloat>

#include "engine3d/C3DObject.h"

int32_t C3DObject::MakeFromAddress(void*, uint32_t, const char*) { return RESULT_FAILED; }

int32_t C3DObject::LoadFromPacker(_RES_PACKER*) { return RESULT_FAILED; }

int32_t C3DObject::LoadFromFile(const char*, const char*) { return RESULT_FAILED; }

int32_t C3DObject::SaveToFile(const char*) { return RESULT_FAILED; }

int32_t C3DObject::LoadFromRaw(C3DObjectRaw*, PFN_GET_RES_STATIC, PFN_GET_RES_PACKER, const char*) {
  return RESULT_FAILED;
}

int32_t C3DObject::SaveToRaw(C3DObjectRaw*) { return RESULT_FAILED; }

void C3DObject::GetExtrema(VECTOR3D* min, VECTOR3D* max, bool) {
  *min = VECTOR3D(FLT_MAX, FLT_MAX, FLT_MAX);
  *max = VECTOR3D(-FLT_MAX, -FLT_MAX, -FLT_MAX);
}

float C3DObject::GetCollision(VECTOR3D&, VECTOR3D&, TRIPLET3D*) { return 0.0f; }
