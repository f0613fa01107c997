#pragma once
// The table of entry functions through which the host's application and view drive the game
// world, and the host's globals that the entries use.

#include <cstdint>

#include "foundation/Devices.h"
#include "foundation/PlatformSelect.h"

class CUtilsParameters;
class CWorld;

// Ten slots; 6 to 9 are empty.
struct HACK_TABLE {
  int32_t (*m_pfnLoad)(uint16_t width, uint16_t height, void* surface);
  int32_t (*m_pfnUnload)();
  int32_t (*m_pfnOneStep)();
  void (*m_pfnSetOrientation)(int32_t orientation);
  void (*m_pfnSetTilt)(float x, float y, float z);
  int32_t (*m_pfnIncomingOSMessage)(void* message);
  void* m_tabUnused[4];
};

constexpr uint32_t HOST_DEVICE_COUNT = 10;

extern HACK_TABLE HackTable;
extern CWorld* pWorld;         // the game world, owned
extern ENUM_DEVICE* pDevices;  // HOST_DEVICE_COUNT records from malloc, owned
extern SELECT_PLATFORM select_platform;
extern uint8_t error_loading;  // the view failed to set up: no frame runs
extern uint32_t failed_saves;  // SAVE_FAILED_* of the saves the world could not make
// Passed to EnumDevices and Load, which do not use it.
extern char application_folder[];

// The process's own table when value is its address (as the hand-over file holds it), else
// null. The value itself is never used as a pointer.
HACK_TABLE* eHackTableOf(uintptr_t value);

namespace GLOBAL_WORLD {

// Loads the world on the view's screen buffer with the selection's settings.
int32_t Load(uint16_t width, uint16_t height, void* surface);
// Unloads and deletes the world and its readers; a second call only traces.
int32_t Unload();
int32_t OneStep();
void SetOrientation(int32_t orientation);
void SetTilt(float x, float y, float z);
int32_t IncomingOSMessage(void* message);

}  // namespace GLOBAL_WORLD
