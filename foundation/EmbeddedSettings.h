#pragma once
// The two settings texts built into the program: the engine's and the application's.
// Each is NUL-terminated; its length does not count the NUL.

#include <cstdint>

const char* GetEngineSettingsText();
uint32_t GetEngineSettingsLength();

const char* GetAppliSettingsText();
uint32_t GetAppliSettingsLength();
