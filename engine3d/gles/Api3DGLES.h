#pragma once
// The plug-in entries of the OpenGL ES renderer and their registration in a world's
// back-end table.

#include <cstdint>

#include "foundation/Devices.h"

class CWorld;

// Fills the device record: build date and time, "OpenGLES 1.1", version and identifier.
int32_t GetInfos_3D_GLES(ENUM_DEVICE* device);
// A new C3DEngineGLES as the world's C3DEngineApi*, untyped; null when out of memory.
void* InstallApi_3D_GLES();
// Deletes what InstallApi_3D_GLES made; null does nothing.
void UninstallApi_3D_GLES(void* api);
// Stores the three entries in the OpenGL ES triple of the world's table.
int32_t eRegister_3D_GLES(CWorld* world);
