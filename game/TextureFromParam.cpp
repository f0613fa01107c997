/*
 * Turns a settings key into a picture loaded from the resource package. Both texture loaders share
 * one template that reads the name, looks up the entry and hands the found packer to a lambda,
 * which differs in the object it fills. The name and the packer live in the shared record, so a
 * later call can overwrite those of the one before.
 */
#include "game/TextureFromParam.h"

#include <cstdio>

#include "engine3d/C3DObject.h"
#include "engine3d/C3DTexture.h"
#include "foundation/CUtilsParameters.h"
#include "foundation/ResPacker.h"
#include "foundation/SharedInfos.h"
#include "foundation/Trace.h"

namespace {

// Finds the entry named by the settings and runs load on it; one trace line on failure.
template <typename Load>
int32_t LoadFromParam(const char* section, const char* key, const char* defaultName,
                      CUtilsParameters* settings, SHARED_INFOS* shared, const char* failure,
                      Load load) {
  // Without the record there is neither a name buffer nor a trace path, so this failure leaves no
  // trace line.
  if (!shared) return RESULT_FAILED;
  char* const name = shared->m_szTemp;
  ReadPictureName(settings, section, key, defaultName, name, sizeof(shared->m_szTemp));
  // The loaders may use the scratch text: the trace names the file as it was asked for.
  char file[MAX_PATH_LENGTH];
  snprintf(file, sizeof(file), "%s", name);
  // An empty name would find the package's first entry: no picture is named.
  if (file[0] == '\0' || eGetResPacker(file, &shared->m_resPacker) < 0 ||
      load(&shared->m_resPacker) < 0) {
    // failure is the format string and must take exactly one string, the file name.
    eTRACE(shared->m_szTraceFile, TRACE_LEVEL, failure, file);
    return RESULT_FAILED;
  }
  return RESULT_OK;
}

}  // namespace

void ReadPictureName(CUtilsParameters* settings, const char* section, const char* key,
                     const char* defaultName, char* name, uint32_t size) {
  // Without a reader, or when it reports a failure, the default is written here; a null default
  // gives an empty name, which LoadFromParam rejects.
  if (!settings || settings->ReadString(section, key, defaultName, name, size) < 0)
    snprintf(name, size, "%s", defaultName ? defaultName : "");
}

int32_t LoadTextureFromParam(C3DTexture* texture, uint32_t flags, const char* section,
                             const char* key, const char* defaultName, CUtilsParameters* settings,
                             SHARED_INFOS* shared) {
  return LoadFromParam(
      section, key, defaultName, settings, shared,
      "# LoadTextureFromParam::LoadTextureFromPacker failed! (\"%s\")\n", [&](_RES_PACKER* packer) {
        // A null texture counts as a failed load once the entry has been found, so it goes through
        // the same trace as a picture that does not load.
        return texture ? texture->LoadTextureFromPacker(packer, flags) : RESULT_FAILED;
      });
}

int32_t Load3DObjectTextureFromParam(C3DObject* object, uint32_t textureFlags,
                                     uint32_t textureFormat, uint32_t count, uint32_t stage,
                                     const char* section, const char* key, const char* defaultName,
                                     CUtilsParameters* settings, SHARED_INFOS* shared) {
  return LoadFromParam(section, key, defaultName, settings, shared,
                       "# Load3DObjectTextureFromParam::LoadTextureFromPacker failed! (\"%s\")\n",
                       [&](_RES_PACKER* packer) {
                         return object ? object->LoadTextureFromPacker(textureFlags, textureFormat,
                                                                       packer, count, stage)
                                       : RESULT_FAILED;
                       });
}
