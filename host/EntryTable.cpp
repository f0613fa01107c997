/*
 * Holds the host's globals and the entry functions that pass the host's calls on to the world.
 * Load needs the world and the device records to be set before it, and Unload frees both and nulls
 * their pointers. From then on a step or message returns RESULT_FAILED, and tilt and orientation
 * are ignored.
 */
#include "host/EntryTable.h"

#include <cstdlib>

#include "foundation/CUtilsParameters.h"
#include "foundation/Trace.h"
#include "foundation/Types.h"
#include "game/CBrivantaWorld.h"
#include "host/HostPaths.h"

HACK_TABLE HackTable = {GLOBAL_WORLD::Load,
                        GLOBAL_WORLD::Unload,
                        GLOBAL_WORLD::OneStep,
                        GLOBAL_WORLD::SetOrientation,
                        GLOBAL_WORLD::SetTilt,
                        GLOBAL_WORLD::IncomingOSMessage,
                        {nullptr, nullptr, nullptr, nullptr}};
CWorld* pWorld = nullptr;
ENUM_DEVICE* pDevices = nullptr;
SELECT_PLATFORM select_platform = {};
uint8_t error_loading = 0;
uint32_t failed_saves = 0;
char application_folder[MAX_PATH_LENGTH];

namespace {

// The cast is unchecked: pWorld must point to a CBrivantaWorld, and callers test it for null
// first.
CBrivantaWorld* Game() { return static_cast<CBrivantaWorld*>(pWorld); }

}  // namespace

HACK_TABLE* eHackTableOf(uintptr_t value) {
  return value == reinterpret_cast<uintptr_t>(&HackTable) ? &HackTable : nullptr;
}

namespace GLOBAL_WORLD {

int32_t Load(uint16_t width, uint16_t height, void* surface) {
  eTRACE(trace_file_path, TRACE_LEVEL, "# GLOBAL_WORLD::Load\n");
  if (!pWorld || !pDevices) return RESULT_FAILED;
  select_platform.m_wWidth = width;
  select_platform.m_wHeight = height;
  const uint16_t renderer = select_platform.m_wRenderer;
  // A renderer index outside the HOST_DEVICE_COUNT records gives device id 0 instead of reading
  // past the table.
  const uint32_t device = renderer < HOST_DEVICE_COUNT ? pDevices[renderer].m_dwID : 0;
  return pWorld->Load(surface, width, height, select_platform.m_bColorDepth,
                      select_platform.m_bFullScreen != 0, select_platform.m_eOrientation,
                      select_platform.m_bDesktop != 0, device, application_folder);
}

int32_t Unload() {
  eTRACE(trace_file_path, TRACE_LEVEL, "# GLOBAL_WORLD::Unload\n");
  // free matches the malloc of the records and accepts the null that a second call finds.
  free(pDevices);
  pDevices = nullptr;
  if (pWorld) {
    pWorld->Unload();
    // Read between the world's Unload and its deletion; the global keeps the flags once the world
    // is gone.
    failed_saves |= Game()->GetFailedSaves();
    SHARED_INFOS* const shared = pWorld->GetSharedInfos();
    if (shared) {
      // The readers are reached through the world's shared record, so they go before the world,
      // and the nulls keep its destructor from seeing deleted readers.
      delete shared->m_pEngineParameters;
      shared->m_pEngineParameters = nullptr;
      delete shared->m_pAppliParameters;
      shared->m_pAppliParameters = nullptr;
    }
    delete pWorld;
    pWorld = nullptr;
  }
  eTRACE(trace_file_path, TRACE_LEVEL, "# GLOBAL_WORLD::ENDED\n");
  return RESULT_OK;
}

int32_t OneStep() { return pWorld ? pWorld->RenderOneStep() : RESULT_FAILED; }

void SetOrientation(int32_t orientation) {
  if (pWorld) Game()->SetOrientation(static_cast<ORIENTATION>(orientation));
}

void SetTilt(float x, float y, float z) {
  if (pWorld) Game()->SetTilt(x, y, z);
}

int32_t IncomingOSMessage(void* message) {
  return pWorld ? pWorld->IncomingOSMessage(message) : RESULT_FAILED;
}

}  // namespace GLOBAL_WORLD
