/*
 * Turns an encoded image from a file, a package entry or memory into pixels and hands them to the
 * virtual MakeTextureFromRaw, which a derived class can override to do the real upload. A loader
 * by name first unloads the old texture, then looks the name up in the format table and calls that
 * entry's reader through a member pointer. The reader decodes into a TEXTURE_IMAGE, and
 * UploadImage passes the pixels on and frees them; only a raw block in memory skips that step. The
 * readers can also be called directly, in which case nothing is unloaded first.
 */
#include "engine3d/C3DTexture.h"

#include <cstdlib>
#include <cstring>

#include "engine3d/CImageSource.h"
#include "engine3d/JpegReader.h"
#include "engine3d/PngReader.h"
#include "engine3d/RawReader.h"
#include "engine3d/TextureImage.h"
#include "engine3d/TgaReader.h"
#include "foundation/Files.h"
#include "foundation/SystemHelpers.h"

namespace {

// One image format: its extension in lower and upper case, and its readers from a file and from
// memory, each ending in the upload.
struct IMAGE_FORMAT {
  // Both spellings are compared as they stand, so a mixed one such as ".Tga" matches neither.
  const char* m_pszLower;
  const char* m_pszUpper;
  // Pointers to members need an object to be called on, hence the texture->* and this->* calls
  // below.
  int32_t (C3DTexture::*m_pfnFromFile)(FILE* file, uint32_t size, uint32_t flags, const char* name);
  int32_t (C3DTexture::*m_pfnFromMemory)(const void* data, uint32_t size, uint32_t flags,
                                         const char* name);
};

// Tested in this order; the first extension found anywhere in the name wins.
const IMAGE_FORMAT IMAGE_FORMATS[] = {
    {".tga", ".TGA", &C3DTexture::LoadTextureFromFile_TGA, &C3DTexture::MakeTextureFromAddress_TGA},
    {".png", ".PNG", &C3DTexture::LoadTextureFromFile_PNG, &C3DTexture::MakeTextureFromAddress_PNG},
    {".jpg", ".JPG", &C3DTexture::LoadTextureFromFile_JPG, &C3DTexture::MakeTextureFromAddress_JPG},
    {".raw", ".RAW", &C3DTexture::LoadTextureFromFile_RAW, &C3DTexture::MakeTextureFromAddress_RAW},
};

// The format whose extension the name holds first in table order; nullptr for none.
const IMAGE_FORMAT* FormatOfName(const char* name) {
  // The table order decides, not the position in the name: "a.png.tga" and "a.tga.png" both select
  // the TGA entry. A folder name in a path counts as well, because the whole string is searched.
  if (name == nullptr) return nullptr;
  for (const IMAGE_FORMAT& format : IMAGE_FORMATS) {
    if (strstr(name, format.m_pszLower) != nullptr || strstr(name, format.m_pszUpper) != nullptr) {
      return &format;
    }
  }
  return nullptr;
}

// Hands a decoded picture to the upload and frees it.
int32_t UploadImage(C3DTexture* texture, int32_t decoded, TEXTURE_IMAGE* image, uint32_t flags,
                    const char* name) {
  // This return comes before the free, so a reader that reports failure must not leave pixels for
  // the caller to release.
  if (decoded < 0) return RESULT_FAILED;
  // The upload sees the pixels only during this call: they are freed right after it whether it
  // succeeds or fails, so an override must copy whatever it wants to keep.
  const int32_t result = texture->MakeTextureFromRaw(image->m_wWidth, image->m_wHeight,
                                                     image->m_bBitsPerPixel, image->m_pPixels,
                                                     flags, name);
  // A reader must allocate its pixels with malloc or a relative of it, since they are released
  // with free.
  free(image->m_pPixels);
  image->m_pPixels = nullptr;
  return result;
}

// Narrows the outcome to two codes: a non-negative result of the upload becomes RESULT_OK. The
// other formats return the upload's own value.
int32_t UploadTGA(C3DTexture* texture, CImageSource* source, uint32_t flags, const char* name) {
  TEXTURE_IMAGE image = {};
  const int32_t result = UploadImage(texture, eReadTGA(source, &image), &image, flags, name);
  return result < 0 ? RESULT_FAILED : RESULT_OK;
}

// Where the image libraries' messages go: the trace file of the record the texture was
// loaded with.
const char* TraceFileOf(const C3DTexture* texture) {
  // Before Load there is no record, and the readers then get a null trace file name.
  return texture->m_pSharedInfos ? texture->m_pSharedInfos->m_szTraceFile : nullptr;
}

int32_t UploadPNG(C3DTexture* texture, CImageSource* source, uint32_t flags, const char* name) {
  TEXTURE_IMAGE image = {};
  return UploadImage(texture, eReadPNG(source, TraceFileOf(texture), &image), &image, flags,
                     name);
}

// The image of size bytes at file's current position, read by the reader its name selects.
int32_t ReadFileByName(C3DTexture* texture, FILE* file, uint32_t size, uint32_t flags,
                       const char* name) {
  // A name without a known extension fails here, before a byte of the image is read.
  const IMAGE_FORMAT* const format = FormatOfName(name);
  return format ? (texture->*format->m_pfnFromFile)(file, size, flags, name) : RESULT_FAILED;
}

}  // namespace

C3DTexture::C3DTexture()
    : m_pSharedInfos(nullptr),
      m_dwFlags(0),
      m_dwFormat(0),
      m_szName{},
      m_bBitsPerPixel(0),
      m_wWidth(0),
      m_wHeight(0) {}

C3DTexture::~C3DTexture() = default;

int32_t C3DTexture::Load(SHARED_INFOS* sharedInfos) {
  m_pSharedInfos = sharedInfos;
  return RESULT_OK;
}

// The base holds nothing but the name. The loaders call this before they look at the name they
// were given, so that name must not point into m_szName.
int32_t C3DTexture::Unload() {
  memset(m_szName, 0, sizeof(m_szName));
  return RESULT_OK;
}

void C3DTexture::FrameMove() {}

void C3DTexture::Render(uint32_t, uint32_t) {}

void C3DTexture::RenderLight(uint32_t) {}

int32_t C3DTexture::ScreenShot(uint32_t) { return RESULT_FAILED; }

// The base ignores the picture itself: size, depth and pixels are neither stored nor checked here,
// and the fields for them keep their values.
int32_t C3DTexture::MakeTextureFromRaw(uint16_t, uint16_t, uint8_t, const void*, uint32_t,
                                       const char* name) {
  // Without a name m_szName stays as it is, which after a loader's call of the base Unload means
  // empty.
  if (name != nullptr) {
    const char* const file = GetFileFromPath(name);
    // At most sizeof(m_szName) - 1 characters are taken, so the terminator below fits; a longer
    // file name is cut.
    const size_t length = strnlen(file, sizeof(m_szName) - 1);
    memcpy(m_szName, file, length);
    m_szName[length] = '\0';
  }
  return RESULT_OK;
}

int32_t C3DTexture::MakeTextureFromAddress(const void* data, uint32_t size, uint32_t flags,
                                           const char* name) {
  // Unload stands first in the condition, so the old texture is gone even when data is null or the
  // format turns out to be unknown.
  if (Unload() < 0 || data == nullptr) return RESULT_FAILED;
  const IMAGE_FORMAT* const format = FormatOfName(name);
  return format ? (this->*format->m_pfnFromMemory)(data, size, flags, name) : RESULT_FAILED;
}

int32_t C3DTexture::LoadTextureFromPacker(_RES_PACKER* packer, uint32_t flags) {
  // The packer is checked before Unload, so a null packer or one without an open file leaves the
  // present texture alone. Reading starts at the file's current position, which must already be
  // the entry's first byte.
  if (packer == nullptr || packer->m_pFile == nullptr || Unload() < 0) return RESULT_FAILED;
  // The entry's announced size is trusted only as far as the file really holds it.
  return ReadFileByName(this, packer->m_pFile, eResPackerAvailable(packer), flags,
                        packer->m_szName);
}

int32_t C3DTexture::LoadTextureFromFile(const char* path, uint32_t flags) {
  if (path == nullptr) return RESULT_FAILED;
  // Opened before Unload, so a path that cannot be opened leaves the present texture untouched.
  FILE* const file = FileOpen(path, "rb");
  if (file == nullptr) return RESULT_FAILED;
  uint32_t size = 0;
  int32_t result = RESULT_FAILED;
  // The readers begin at the current position, so FileLength has to leave the file at its start.
  if (Unload() >= 0 && FileLength(file, &size)) {
    result = ReadFileByName(this, file, size, flags, path);
  }
  // Reached on success and failure alike once the file is open; the readers do not close it.
  FileClose(file);
  return result;
}

int32_t C3DTexture::SaveTextureToFile(const char*, uint32_t) { return RESULT_FAILED; }

int32_t C3DTexture::LoadTextureFromFile_TGA(FILE* file, uint32_t size, uint32_t flags,
                                            const char* name) {
  CImageSource source(file, size);
  return UploadTGA(this, &source, flags, name);
}

int32_t C3DTexture::LoadTextureFromFile_PNG(FILE* file, uint32_t size, uint32_t flags,
                                            const char* name) {
  CImageSource source(file, size);
  return UploadPNG(this, &source, flags, name);
}

// The JPEG reader takes the file and the byte count directly instead of a CImageSource.
int32_t C3DTexture::LoadTextureFromFile_JPG(FILE* file, uint32_t size, uint32_t flags,
                                            const char* name) {
  TEXTURE_IMAGE image = {};
  return UploadImage(this, eReadJPEGFromFile(file, size, TraceFileOf(this), &image), &image,
                     flags, name);
}

int32_t C3DTexture::LoadTextureFromFile_RAW(FILE* file, uint32_t size, uint32_t flags,
                                            const char* name) {
  CImageSource source(file, size);
  TEXTURE_IMAGE image = {};
  return UploadImage(this, eReadRAW(&source, &image), &image, flags, name);
}

int32_t C3DTexture::MakeTextureFromAddress_TGA(const void* data, uint32_t size, uint32_t flags,
                                               const char* name) {
  CImageSource source(data, size);
  return UploadTGA(this, &source, flags, name);
}

int32_t C3DTexture::MakeTextureFromAddress_PNG(const void* data, uint32_t size, uint32_t flags,
                                               const char* name) {
  CImageSource source(data, size);
  return UploadPNG(this, &source, flags, name);
}

int32_t C3DTexture::MakeTextureFromAddress_JPG(const void* data, uint32_t size, uint32_t flags,
                                               const char* name) {
  TEXTURE_IMAGE image = {};
  return UploadImage(this, eReadJPEGFromMemory(data, size, TraceFileOf(this), &image), &image,
                     flags, name);
}

// Takes the block as finished pixels, so its size must be exactly RAW_IMAGE_BYTES. UploadImage is
// bypassed because it would free the data, which belongs to the caller here.
int32_t C3DTexture::MakeTextureFromAddress_RAW(const void* data, uint32_t size, uint32_t flags,
                                               const char* name) {
  if (data == nullptr || size != RAW_IMAGE_BYTES) return RESULT_FAILED;
  return MakeTextureFromRaw(RAW_IMAGE_SIDE, RAW_IMAGE_SIDE, RAW_IMAGE_BITS, data, flags, name);
}
