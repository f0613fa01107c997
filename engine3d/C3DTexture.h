#pragma once
// Engine-neutral part of a texture: the words it was created with, its name, size and depth,
// and the image readers that end in one call of MakeTextureFromRaw.

#include <cstdint>
#include <cstdio>

#include "foundation/ResPacker.h"
#include "foundation/SharedInfos.h"
#include "foundation/Types.h"

// Creation flags (first argument of C3DEngine::CreateTexture, kept in m_dwFlags).
constexpr uint32_t TEXTURE_SHARED = 0x1;
constexpr uint32_t TEXTURE_WRAP = 0x2;

// Format word (second argument of C3DEngine::CreateTexture, kept in m_dwFormat).
constexpr uint32_t TEXTURE_MIN_NEAREST = 0x001;
constexpr uint32_t TEXTURE_MIN_LINEAR = 0x002;
constexpr uint32_t TEXTURE_MAG_NEAREST = 0x008;
constexpr uint32_t TEXTURE_MAG_LINEAR = 0x010;
constexpr uint32_t TEXTURE_ALPHA = 0x040;
constexpr uint32_t TEXTURE_ADDITIVE = 0x080;
constexpr uint32_t TEXTURE_REPLACE = 0x100;
constexpr uint32_t TEXTURE_INTERPOLATE = 0x200;

// Pixel buffers handed to MakeTextureFromRaw: rows tightly packed, 8 bits per channel, the
// bottom row of the picture first. 8 bits: luminance (or alpha); 16: luminance, alpha;
// 24: red, green, blue; 32: red, green, blue, alpha.
class C3DTexture {
 public:
  C3DTexture();
  virtual ~C3DTexture();

  C3DTexture(const C3DTexture&) = delete;
  C3DTexture& operator=(const C3DTexture&) = delete;

  virtual int32_t Load(SHARED_INFOS* sharedInfos);
  virtual int32_t Unload();
  virtual void FrameMove();
  virtual void Render(uint32_t renderFlags, uint32_t stage);
  virtual void RenderLight(uint32_t stage);
  virtual int32_t ScreenShot(uint32_t stage);
  // Base: keeps the file part of name (when given) in m_szName; returns RESULT_OK.
  virtual int32_t MakeTextureFromRaw(uint16_t width, uint16_t height, uint8_t bitsPerPixel,
                                     const void* pixels, uint32_t flags, const char* name);
  // Loaders by name: the reader is chosen by the first extension of the image formats' table
  // (in lower or upper case) found in the name (the caller's name, the package entry's name or
  // the path). Each starts with Unload; flags is handed on to the upload.
  virtual int32_t MakeTextureFromAddress(const void* data, uint32_t size, uint32_t flags,
                                         const char* name);
  virtual int32_t LoadTextureFromPacker(_RES_PACKER* packer, uint32_t flags);
  virtual int32_t LoadTextureFromFile(const char* path, uint32_t flags);
  virtual int32_t SaveTextureToFile(const char* path, uint32_t flags);

  // Readers from a file positioned at the image's first byte; size is the number of bytes
  // that belong to the image, and nothing behind them is read.
  int32_t LoadTextureFromFile_TGA(FILE* file, uint32_t size, uint32_t flags, const char* name);
  int32_t LoadTextureFromFile_PNG(FILE* file, uint32_t size, uint32_t flags, const char* name);
  int32_t LoadTextureFromFile_JPG(FILE* file, uint32_t size, uint32_t flags, const char* name);
  int32_t LoadTextureFromFile_RAW(FILE* file, uint32_t size, uint32_t flags, const char* name);

  // Readers from a memory block of size bytes.
  int32_t MakeTextureFromAddress_TGA(const void* data, uint32_t size, uint32_t flags,
                                     const char* name);
  int32_t MakeTextureFromAddress_PNG(const void* data, uint32_t size, uint32_t flags,
                                     const char* name);
  int32_t MakeTextureFromAddress_JPG(const void* data, uint32_t size, uint32_t flags,
                                     const char* name);
  int32_t MakeTextureFromAddress_RAW(const void* data, uint32_t size, uint32_t flags,
                                     const char* name);

  SHARED_INFOS* m_pSharedInfos;
  uint32_t m_dwFlags;
  uint32_t m_dwFormat;
  char m_szName[MAX_PATH_LENGTH];
  uint8_t m_bBitsPerPixel;
  uint16_t m_wWidth;
  uint16_t m_wHeight;
};
