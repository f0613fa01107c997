#include "host/platform/CDisplayWatch.h"

#include <dlfcn.h>
#include <unistd.h>

#include "host/platform/CSdlLibrary.h"

namespace {

constexpr const char* X11_LIBRARY_NAME = "libX11.so.6";

using SET_IO_ERROR_HANDLER = decltype(&XSetIOErrorHandler);
using SET_IO_ERROR_EXIT_HANDLER = decltype(&XSetIOErrorExitHandler);
using SYNC = decltype(&XSync);
using DISPLAY_STRING = decltype(&XDisplayString);

struct X11_FUNCTIONS {
  SET_IO_ERROR_HANDLER m_pfnSetIOErrorHandler;
  SET_IO_ERROR_EXIT_HANDLER m_pfnSetIOErrorExitHandler;
  SYNC m_pfnSync;
  DISPLAY_STRING m_pfnDisplayString;
};

X11_FUNCTIONS g_x11 = {};
Display* g_pWatched = nullptr;
bool g_bLost = false;
pid_t g_mainProcess = 0;
XIOErrorHandler g_pfnPrevious = nullptr;

// Only the libX11 SDL already uses; false when it lacks a function.
bool FindX11() {
  void* const library = dlopen(X11_LIBRARY_NAME, RTLD_NOW | RTLD_NOLOAD);
  if (library == nullptr) return false;
  g_x11.m_pfnSetIOErrorHandler =
      reinterpret_cast<SET_IO_ERROR_HANDLER>(dlsym(library, "XSetIOErrorHandler"));
  g_x11.m_pfnSetIOErrorExitHandler =
      reinterpret_cast<SET_IO_ERROR_EXIT_HANDLER>(dlsym(library, "XSetIOErrorExitHandler"));
  g_x11.m_pfnSync = reinterpret_cast<SYNC>(dlsym(library, "XSync"));
  g_x11.m_pfnDisplayString = reinterpret_cast<DISPLAY_STRING>(dlsym(library, "XDisplayString"));
  return g_x11.m_pfnSetIOErrorHandler && g_x11.m_pfnSetIOErrorExitHandler && g_x11.m_pfnSync &&
         g_x11.m_pfnDisplayString;
}

// Replaces Xlib's message for the watched display. In a child process (the window's message
// box runs in one) the child ends without a word: the main process learns of the loss on its
// own connection.
int OnIOError(Display* display) {
  if (getpid() != g_mainProcess) _exit(EXIT_DISPLAY_LOST);
  if (display != g_pWatched) return g_pfnPrevious != nullptr ? g_pfnPrevious(display) : 0;
  g_bLost = true;
  return 0;
}

// Called after OnIOError for the watched display: returning lets the process go on.
void OnIOErrorExit(Display*, void*) { g_bLost = true; }

}  // namespace

CDisplayWatch::CDisplayWatch() : m_bWatching(false) {}

CDisplayWatch::~CDisplayWatch() { Unwatch(); }

void CDisplayWatch::Watch(const SDL_FUNCTIONS* sdl, SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (sdl->GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 ||
      !FindX11())
    return;
  g_pWatched = info.info.x11.display;
  g_bLost = false;
  g_mainProcess = getpid();
  m_name = g_x11.m_pfnDisplayString(g_pWatched);
  g_pfnPrevious = g_x11.m_pfnSetIOErrorHandler(OnIOError);
  g_x11.m_pfnSetIOErrorExitHandler(g_pWatched, OnIOErrorExit, nullptr);
  m_bWatching = true;
}

void CDisplayWatch::Unwatch() {
  if (!m_bWatching) return;
  g_x11.m_pfnSetIOErrorHandler(g_pfnPrevious);
  g_pWatched = nullptr;
  m_name.clear();
  m_bWatching = false;
}

bool CDisplayWatch::IsLost() const { return m_bWatching && g_bLost; }

bool CDisplayWatch::ProbeLost() {
  if (m_bWatching && !g_bLost) g_x11.m_pfnSync(g_pWatched, False);
  return IsLost();
}
