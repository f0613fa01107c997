/*
 * Opens SDL2 at run time and fills one process-wide table of function pointers. Load must succeed
 * before Get answers anything but null. A failed Load leaves the flag down, so the next call tries
 * again from dlopen.
 */
#include "host/platform/CSdlLibrary.h"

#include <dlfcn.h>

namespace {

constexpr const char* SDL_LIBRARY_NAME = "libSDL2-2.0.so.0";

SDL_FUNCTIONS g_functions = {};
bool g_bLoaded = false;

template <typename FUNCTION>
bool Bind(void* library, const char* name, FUNCTION* slot, std::string* missing) {
  void* const symbol = dlsym(library, name);
  *slot = reinterpret_cast<FUNCTION>(symbol);
  if (symbol == nullptr) *missing = name;
  return symbol != nullptr;
}

bool BindAll(void* library, SDL_FUNCTIONS* f, std::string* missing) {
// The field and the symbol share a name: SDL_BIND(Init) looks up "SDL_Init" and stores it in
// f->Init.
#define SDL_BIND(name) Bind(library, "SDL_" #name, &f->name, missing)
  // The chain stops at the first symbol not found, which is the one left in missing for Load's
  // message.
  return SDL_BIND(SetHint) && SDL_BIND(Init) && SDL_BIND(Quit) && SDL_BIND(GetError) &&
         SDL_BIND(GetCurrentVideoDriver) && SDL_BIND(CreateWindow) && SDL_BIND(DestroyWindow) &&
         SDL_BIND(GetWindowSize) && SDL_BIND(GetWindowWMInfo) && SDL_BIND(CreateRenderer) &&
         SDL_BIND(DestroyRenderer) && SDL_BIND(SetRenderDrawColor) && SDL_BIND(SetRenderTarget) &&
         SDL_BIND(RenderClear) && SDL_BIND(RenderCopy) && SDL_BIND(RenderPresent) &&
         SDL_BIND(CreateTexture) && SDL_BIND(DestroyTexture) && SDL_BIND(SetTextureScaleMode) &&
         SDL_BIND(UpdateTexture) && SDL_BIND(WaitEventTimeout) && SDL_BIND(PollEvent) &&
         SDL_BIND(ShowMessageBox);
#undef SDL_BIND
}

}  // namespace

const SDL_FUNCTIONS* CSdlLibrary::Load(std::string* error) {
  if (g_bLoaded) return &g_functions;
  void* const library = dlopen(SDL_LIBRARY_NAME, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    *error = dlerror();
    return nullptr;
  }
  std::string missing;
  if (!BindAll(library, &g_functions, &missing)) {
    *error = std::string(SDL_LIBRARY_NAME) + " has no " + missing;
    return nullptr;
  }
  // Raised only once every symbol is bound, so that a partly filled table is never handed out.
  g_bLoaded = true;
  return &g_functions;
}

const SDL_FUNCTIONS* CSdlLibrary::Get() { return g_bLoaded ? &g_functions : nullptr; }
