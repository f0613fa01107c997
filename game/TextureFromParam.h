#pragma once
// Textures filled from the resource package under a file name found in the settings.

#include <cstdint>

class C3DObject;
class C3DTexture;
class CUtilsParameters;
struct SHARED_INFOS;

// Reads the file name of section/key into name (size bytes); defaultName when the reader finds
// no key, also a reader that leaves name alone then.
void ReadPictureName(CUtilsParameters* settings, const char* section, const char* key,
                     const char* defaultName, char* name, uint32_t size);

// Reads section/key (defaultName when missing) into the record's scratch text, finds that
// entry in the record's package and loads texture from it with flags. RESULT_FAILED, with
// the trace line naming the file, when the name is empty or not found or the picture does
// not load.
int32_t LoadTextureFromParam(C3DTexture* texture, uint32_t flags, const char* section,
                             const char* key, const char* defaultName, CUtilsParameters* settings,
                             SHARED_INFOS* shared);

// The same, the picture attached to sub-objects 0 to count - 1 (0xFFFFFFFF: all) of object at
// stage as a texture the engine makes with textureFlags and textureFormat.
int32_t Load3DObjectTextureFromParam(C3DObject* object, uint32_t textureFlags,
                                     uint32_t textureFormat, uint32_t count, uint32_t stage,
                                     const char* section, const char* key,
                                     const char* defaultName, CUtilsParameters* settings,
                                     SHARED_INFOS* shared);
