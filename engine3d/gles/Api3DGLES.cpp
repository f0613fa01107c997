/*
 * Exposes the renderer as three plain functions that describe it, create an engine and delete one,
 * and registers them together in the world's table.
 */
#include "engine3d/gles/Api3DGLES.h"

#include <cstdio>
#include <new>

#include "engine3d/gles/C3DEngineGLES.h"
#include "foundation/CWorld.h"
#include "foundation/PlatformSelect.h"

int32_t GetInfos_3D_GLES(ENUM_DEVICE* device) {
  if (!device) return RESULT_FAILED;
  const DEVICE_ROW& row = RENDERER_TAB[RENDERER_ROW_OPENGLES];
  snprintf(device->m_szBuild, sizeof(device->m_szBuild), "%s %s", __DATE__, __TIME__);
  snprintf(device->m_szName, sizeof(device->m_szName), "%s", row.m_szName);
  device->m_dwVersion = row.m_dwVersion;
  device->m_dwID = row.m_dwID;
  return RESULT_OK;
}

void* InstallApi_3D_GLES() {
  // Held as C3DEngineApi* before it becomes void*, since UninstallApi_3D_GLES casts back to
  // exactly that type.
  C3DEngineApi* const engine = new (std::nothrow) C3DEngineGLES();
  return static_cast<void*>(engine);
}

void UninstallApi_3D_GLES(void* api) { delete static_cast<C3DEngineApi*>(api); }

int32_t eRegister_3D_GLES(CWorld* world) {
  if (!world) return RESULT_FAILED;
  world->GetpftEngine()->m_tabRenderer[PFT_RENDERER_OPENGLES] = {
      GetInfos_3D_GLES, InstallApi_3D_GLES, UninstallApi_3D_GLES};
  return RESULT_OK;
}
