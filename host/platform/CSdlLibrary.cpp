/*
 * Opens the SDL2 shared library on the first successful Load, binds a table of function pointers
 * by name and hands out that same table from then on.
 */
#include "host/platform/CSdlLibrary.h"

#include <dlfcn.h>

#include "host/platform/LibrarySymbol.h"

namespace {

constexpr const char* SDL_LIBRARY_NAME = "libSDL2-2.0.so.0";

SDL_FUNCTIONS g_functions = {};
bool g_bLoaded = false;

bool BindAll(void* library, SDL_FUNCTIONS* f, std::string* missing) {
// Each entry expands to one more && term, so binding stops at the first term that is false.
#define SDL_BIND(name) &&BindLibrarySymbol(library, "SDL_" #name, &f->name, missing)
  return true SDL_FUNCTION_LIST(SDL_BIND);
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
    dlclose(library);
    // Drops the pointers into the library just closed.
    g_functions = {};
    *error = std::string(SDL_LIBRARY_NAME) + " has no " + missing;
    return nullptr;
  }
  g_bLoaded = true;
  return &g_functions;
}

const SDL_FUNCTIONS* CSdlLibrary::Get() { return g_bLoaded ? &g_functions : nullptr; }
