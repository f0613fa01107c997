#pragma once
// A shader resource of the engine. No back-end makes shaders: the engine's shader operations
// and factories exist for the interface and answer null or failure.

#include <cstdint>

#include "foundation/ResPacker.h"
#include "foundation/Types.h"

class C3DShader {
 public:
  C3DShader() : m_szName{} {}
  virtual ~C3DShader() = default;

  C3DShader(const C3DShader&) = delete;
  C3DShader& operator=(const C3DShader&) = delete;

  virtual int32_t MakeFromAddress(void* data, uint32_t size, const char* name) = 0;
  virtual int32_t LoadFromPacker(_RES_PACKER* packer) = 0;
  virtual int32_t LoadFromFile(const char* path) = 0;
  virtual int32_t Unload() = 0;

  char m_szName[MAX_PATH_LENGTH];  // the name the engine shares the shader under
};
