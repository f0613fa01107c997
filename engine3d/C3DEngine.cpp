/*
 * Keeps the engine's objects, index buffers, textures, shaders and stencil shadows in lists, and
 * counts the holders of those that can be shared. A Make or Load call first looks for a listed
 * resource under the same key; failing that, it creates one, runs its loader and drops it again if
 * the loader fails. The Add methods load and list a new resource, the Release methods give up one
 * holder, and Unload clears whatever is left. The lists are walked with a cursor inside the list
 * itself, so a walk must not be interrupted by another on the same list.
 */
#include "engine3d/C3DEngine.h"

#include <cstring>

#include "foundation/CWorld.h"
#include "foundation/SystemHelpers.h"
#include "foundation/Trace.h"

namespace {

// The shared bit of a shader's first creation word.
constexpr uint32_t SHADER_SHARED = 0x1;

// A name that sharing may compare: not null, not empty.
bool Shareable(const char* name) { return name && name[0] != '\0'; }

// A null name leaves out as it was. A longer name is cut to MAX_PATH_LENGTH - 1 characters, which
// leaves room for the terminator in every case.
void CopyName(char (&out)[MAX_PATH_LENGTH], const char* name) {
  if (!name) return;
  const size_t length = strnlen(name, MAX_PATH_LENGTH - 1);
  memcpy(out, name, length);
  out[length] = '\0';
}

// The first shareable entry of list that match accepts, with one more holder; null when none.
template <typename T, typename Match>
T* FindShared(CFIFOListRecycle& list, Match match) {
  for (void* p = list.GetFirst(); p; p = list.GetNext()) {
    T* const resource = static_cast<T*>(p);
    if (list.IsRecycled() && match(*resource)) {
      // This acts on the entry the cursor stands on, so it has to come before anything that moves
      // the cursor.
      list.IncRecycleCount();
      return resource;
    }
  }
  return nullptr;
}

// Drops one holder of resource; the last one unloads and deletes it.
template <typename T>
int32_t ReleaseListed(CFIFOListRecycle& list, T* resource) {
  if (!resource) return RESULT_FAILED;
  for (void* p = list.GetFirst(); p; p = list.GetNext()) {
    if (p != resource) continue;
    // The count is read before the deletion, which moves the cursor on. With 3 holders this call
    // only gives one up and returns RESULT_OK; with 1 the resource is unloaded and deleted, and
    // the caller gets the result of Unload.
    const bool last = list.GetRecycleCount() <= 1;
    list.DeleteAndGetNext(false);
    if (!last) return RESULT_OK;
    const int32_t result = resource->Unload();
    delete resource;
    return result;
  }
  // Reached for a pointer that is not in the list. It has only been compared, not followed, so a
  // resource already deleted fails here without being touched.
  return RESULT_FAILED;
}

// Runs loader on a newly created resource; a failing loader releases it through drop.
template <typename T, typename Loader, typename Drop>
T* Loaded(T* resource, Loader loader, Drop drop) {
  if (!resource) return nullptr;
  // Zero and positive results both count as success. On failure a plain delete would not do:
  // creation has already listed the resource, and the list would keep a dangling pointer.
  if (loader(resource) >= 0) return resource;
  drop(resource);
  return nullptr;
}

// Lists a loaded resource, or unloads and deletes it when it cannot be listed.
template <typename T, typename Add>
T* ListOrDrop(T* resource, Add add) {
  // The add callbacks load first and list second, so a resource whose Load failed also ends up in
  // Unload, which must cope with a half-loaded one.
  if (add(resource)) return resource;
  resource->Unload();
  delete resource;
  return nullptr;
}

// Unlinks the cursor entry whatever its holders.
void UnlinkCurrent(CFIFOListRecycle& list) { list.DeleteAndGetNext(true); }
// The plain list counts no holders; this overload lets ReleaseAll serve both kinds of list.
void UnlinkCurrent(CFIFOList& list) { list.DeleteAndGetNext(); }

// Unloads and deletes every entry of list and empties it; one leak line when it held any. Each
// entry leaves the list before its Unload runs, so nothing it releases can find it there.
template <typename T, typename List>
void ReleaseAll(List& list, const char* tracePath, const char* leakLine) {
  void* p = list.GetFirst();
  if (p && tracePath) eTRACE(tracePath, TRACE_LEVEL, "%s", leakLine);
  // Each round starts again from the first entry, because an Unload may release other entries of
  // the same list and so make a remembered next entry invalid.
  for (; p; p = list.GetFirst()) {
    UnlinkCurrent(list);
    T* const resource = static_cast<T*>(p);
    resource->Unload();
    delete resource;
  }
}

}  // namespace

C3DEngine* eGet3DEngine(const SHARED_INFOS* sharedInfos) {
  if (!sharedInfos || !sharedInfos->m_pWorld) return nullptr;
  return static_cast<C3DEngine*>(sharedInfos->m_pWorld->Get3DEngine());
}

C3DEngine::C3DEngine() : m_pSharedInfos(nullptr), m_pCamera(nullptr) {}

// Only the camera, which the engine owns, goes here. Listed resources are unloaded and deleted by
// Unload, which therefore has to run first.
C3DEngine::~C3DEngine() { delete m_pCamera; }

// Stores neither argument, so m_pSharedInfos stays null until a derived engine sets it. The Add
// methods for objects, index buffers and textures pass that pointer on to each resource's Load.
int32_t C3DEngine::Load(SHARED_INFOS*, void*) { return RESULT_OK; }

int32_t C3DEngine::Unload() {
  const char* const trace = m_pSharedInfos ? m_pSharedInfos->m_szTraceFile : nullptr;
  // Objects go first, while the textures and index buffers they may hand back are still listed. In
  // the reverse order an object could be left holding pointers to deleted textures. A second call
  // finds the lists empty and changes nothing.
  ReleaseAll<C3DObject>(m_plistObjects, trace,
                        "# C3DEngine::m_plistObjects detected memory leaks !\n");
  ReleaseAll<C3DObjectIndex>(m_plistObjectsIndex, trace,
                             "# C3DEngine::m_plistObjectsIndex detected memory leaks !\n");
  ReleaseAll<C3DTexture>(m_plistTextures, trace,
                         "# C3DEngine::m_plistTextures detected memory leaks !\n");
  ReleaseAll<C3DShader>(m_plistShaders, trace,
                        "# C3DEngine::m_plistShaders detected memory leaks !\n");
  ReleaseAll<C3DStencilShadow>(m_listStencilShadow, trace,
                               "# C3DEngine::m_listStencilShadow detected memory leaks !\n");
  return RESULT_OK;
}

int32_t C3DEngine::LightingInit(uint32_t count) {
  // A count above SHARED_LIGHT_COUNT is cut to it, and the results of the single lights are not
  // passed on.
  const uint32_t lights = count > SHARED_LIGHT_COUNT ? SHARED_LIGHT_COUNT : count;
  for (uint32_t i = 0; i < lights; i++) LightingOneInit(i);
  return RESULT_OK;
}

int32_t C3DEngine::BeginScene() { return RESULT_OK; }

int32_t C3DEngine::EndScene() { return RESULT_OK; }

int32_t C3DEngine::AddTextureReference(C3DTexture* texture) {
  if (!texture) return RESULT_FAILED;
  for (void* p = m_plistTextures.GetFirst(); p; p = m_plistTextures.GetNext()) {
    if (p == texture) {
      // Works for textures not marked as shared too. Each reference needs its own ReleaseTexture:
      // at 2 holders the first release only counts down, and the second deletes.
      m_plistTextures.IncRecycleCount();
      return RESULT_OK;
    }
  }
  return RESULT_FAILED;
}

C3DObject* C3DEngine::Add3DObject(C3DObject* object, uint32_t flags, uint32_t renderFlags) {
  if (!object) return nullptr;
  // Set before Load, which may read them, and compared later by Share3DObject. The engine takes
  // the object over: if it cannot be loaded or listed it is deleted and the caller gets null.
  object->m_dwFlags = flags;
  object->m_dwRenderFlags = renderFlags;
  return ListOrDrop(object, [&](C3DObject* o) {
    return o->Load(m_pSharedInfos) >= 0 && m_plistObjects.AddLast(o, (flags & OBJECT_SHARED) != 0);
  });
}

C3DObjectIndex* C3DEngine::Add3DObjectIndex(C3DObjectIndex* index, INDEX_TYPE type) {
  if (!index) return nullptr;
  index->m_eIndexType = type;
  return ListOrDrop(index, [&](C3DObjectIndex* i) {
    return i->Load(m_pSharedInfos) >= 0 && m_plistObjectsIndex.AddLast(i);
  });
}

C3DTexture* C3DEngine::AddTexture(C3DTexture* texture, uint32_t flags, uint32_t format) {
  if (!texture) return nullptr;
  texture->m_dwFlags = flags;
  texture->m_dwFormat = format;
  return ListOrDrop(texture, [&](C3DTexture* t) {
    return t->Load(m_pSharedInfos) >= 0 &&
           m_plistTextures.AddLast(t, (flags & TEXTURE_SHARED) != 0);
  });
}

C3DStencilShadow* C3DEngine::AddStencilShadow(C3DStencilShadow* shadow, uint32_t casters,
                                              uint32_t color) {
  if (!shadow) return nullptr;
  return ListOrDrop(shadow, [&](C3DStencilShadow* s) {
    // Listed as not shareable, so each shadow belongs to the one who created it.
    return s->Load(casters, color) >= 0 && m_listStencilShadow.AddLast(s, false);
  });
}

int32_t C3DEngine::Release3DObject(C3DObject* object) {
  return ReleaseListed(m_plistObjects, object);
}

int32_t C3DEngine::Release3DObjectIndex(C3DObjectIndex* index) {
  // Index buffers have no holder count, so a single release ends one, whoever still uses it.
  // Unlinking comes first and also shows whether the pointer was listed at all.
  if (!index || !m_plistObjectsIndex.Delete(index)) return RESULT_FAILED;
  const int32_t result = index->Unload();
  delete index;
  return result;
}

int32_t C3DEngine::ReleaseTexture(C3DTexture* texture) {
  return ReleaseListed(m_plistTextures, texture);
}

int32_t C3DEngine::ReleaseStencilShadow(C3DStencilShadow* shadow) {
  return ReleaseListed(m_listStencilShadow, shadow);
}

C3DObject* C3DEngine::Share3DObject(uint32_t flags, uint32_t renderFlags, const char* name) {
  if (!(flags & OBJECT_SHARED) || !Shareable(name)) return nullptr;
  return FindShared<C3DObject>(m_plistObjects, [&](const C3DObject& o) {
    // Both flag words must match in full, not just the shared bit: the same model asked for with
    // other render flags becomes an object of its own.
    return o.m_dwRenderFlags == renderFlags && o.m_dwFlags == flags &&
           strcmp(o.m_szName, name) == 0;
  });
}

C3DTexture* C3DEngine::ShareTexture(uint32_t flags, uint32_t format, const char* name) {
  if (!(flags & TEXTURE_SHARED) || !Shareable(name)) return nullptr;
  return FindShared<C3DTexture>(m_plistTextures, [&](const C3DTexture& t) {
    // Unlike an object's name, a texture's m_szName is not written by the methods here. Its own
    // loader has to store the same key, or a later request will not find it.
    return t.m_dwFormat == format && t.m_dwFlags == flags && strcmp(t.m_szName, name) == 0;
  });
}

C3DShader* C3DEngine::ShareShader(uint32_t a, const char* name) {
  if (!(a & SHADER_SHARED) || !Shareable(name)) return nullptr;
  // The name alone decides, so requests that differ in their creation words still get the same
  // shader. CreateShader has to list what it makes for this search to find it.
  return FindShared<C3DShader>(m_plistShaders,
                               [&](const C3DShader& s) { return strcmp(s.m_szName, name) == 0; });
}

C3DObject* C3DEngine::Named(C3DObject* object, const char* name) {
  // A null object passes through, so a failed load reaches the caller as null.
  if (object) CopyName(object->m_szName, name);
  return object;
}

C3DObject* C3DEngine::Make3DObjectFromAddress(uint32_t flags, uint32_t renderFlags, void* data,
                                              uint32_t size, const char* name) {
  // The same key serves the search and the stored name; were they to differ, a second request
  // would load the model again. When a shared object is found, data and size are not used.
  const char* const key = GetFileFromPath(name);
  if (C3DObject* const shared = Share3DObject(flags, renderFlags, key)) return shared;
  return Named(
      Loaded(
          Create3DObject(flags, renderFlags),
          [&](C3DObject* o) { return o->MakeFromAddress(data, size, name); }, Drop3DObject()),
      key);
}

C3DObject* C3DEngine::Load3DObjectFromPacker(uint32_t flags, uint32_t renderFlags,
                                             _RES_PACKER* packer) {
  // Looking up the model's textures rewrites the entry's name: the object keeps a copy.
  char name[MAX_PATH_LENGTH] = {};
  // Without a packer the key stays null: nothing is shared, no name is stored, and LoadFromPacker
  // gets the null to judge.
  if (packer) CopyName(name, packer->m_szName);
  const char* const key = packer ? name : nullptr;
  if (C3DObject* const shared = Share3DObject(flags, renderFlags, key)) return shared;
  return Named(Loaded(
                   Create3DObject(flags, renderFlags),
                   [&](C3DObject* o) { return o->LoadFromPacker(packer); }, Drop3DObject()),
               key);
}

C3DObject* C3DEngine::Load3DObjectFromFile(uint32_t flags, uint32_t renderFlags, const char* path,
                                           const char* texturePath) {
  const char* const key = GetFileFromPath(path);
  if (C3DObject* const shared = Share3DObject(flags, renderFlags, key)) return shared;
  return Named(
      Loaded(
          Create3DObject(flags, renderFlags),
          [&](C3DObject* o) { return o->LoadFromFile(path, texturePath); }, Drop3DObject()),
      key);
}

C3DTexture* C3DEngine::MakeTextureFromAddress(uint32_t flags, uint32_t format, const void* data,
                                              uint32_t size, const char* name) {
  if (C3DTexture* const shared = ShareTexture(flags, format, GetFileFromPath(name))) return shared;
  return Loaded(
      CreateTexture(flags, format),
      [&](C3DTexture* t) { return t->MakeTextureFromAddress(data, size, 0, name); }, DropTexture());
}

C3DTexture* C3DEngine::LoadTextureFromPacker(uint32_t flags, uint32_t format, _RES_PACKER* packer) {
  // The entry's name is the key as it stands, while the address and file variants pass theirs
  // through GetFileFromPath first.
  if (C3DTexture* const shared = ShareTexture(flags, format, packer ? packer->m_szName : nullptr))
    return shared;
  return Loaded(
      CreateTexture(flags, format),
      [&](C3DTexture* t) { return t->LoadTextureFromPacker(packer, 0); }, DropTexture());
}

C3DTexture* C3DEngine::LoadTextureFromFile(uint32_t flags, uint32_t format, const char* path) {
  if (C3DTexture* const shared = ShareTexture(flags, format, GetFileFromPath(path))) return shared;
  return Loaded(
      CreateTexture(flags, format), [&](C3DTexture* t) { return t->LoadTextureFromFile(path, 0); },
      DropTexture());
}

C3DShader* C3DEngine::MakeShaderFromAddress(uint32_t a, uint32_t b, void* data, uint32_t size,
                                            const char* name) {
  if (C3DShader* const shared = ShareShader(a, GetFileFromPath(name))) return shared;
  return Loaded(
      CreateShader(a, b), [&](C3DShader* s) { return s->MakeFromAddress(data, size, name); },
      DropShader());
}

C3DShader* C3DEngine::LoadShaderFromPacker(uint32_t a, uint32_t b, _RES_PACKER* packer) {
  // The search comes before CreateShader, so a shared hit neither creates nor loads anything.
  if (C3DShader* const shared = ShareShader(a, packer ? packer->m_szName : nullptr)) return shared;
  return Loaded(
      CreateShader(a, b), [&](C3DShader* s) { return s->LoadFromPacker(packer); }, DropShader());
}

C3DShader* C3DEngine::LoadShaderFromFile(uint32_t a, uint32_t b, const char* path) {
  if (C3DShader* const shared = ShareShader(a, GetFileFromPath(path))) return shared;
  return Loaded(
      CreateShader(a, b), [&](C3DShader* s) { return s->LoadFromFile(path); }, DropShader());
}
