#include "host/platform/CDisplayWatch.h"

#include <dlfcn.h>
#include <unistd.h>

#include "host/platform/CSdlLibrary.h"

namespace {

constexpr const char* X11_LIBRARY_NAME = "libX11.so.6";
constexpr int ERROR_TEXT_SIZE = 80;

using SET_IO_ERROR_HANDLER = decltype(&XSetIOErrorHandler);
using SET_IO_ERROR_EXIT_HANDLER = decltype(&XSetIOErrorExitHandler);
using SET_ERROR_HANDLER = decltype(&XSetErrorHandler);
using GET_ERROR_TEXT = decltype(&XGetErrorText);
using SYNC = decltype(&XSync);
using DISPLAY_STRING = decltype(&XDisplayString);

struct X11_FUNCTIONS {
  SET_IO_ERROR_HANDLER m_pfnSetIOErrorHandler;
  SET_IO_ERROR_EXIT_HANDLER m_pfnSetIOErrorExitHandler;
  SET_ERROR_HANDLER m_pfnSetErrorHandler;
  GET_ERROR_TEXT m_pfnGetErrorText;
  SYNC m_pfnSync;
  DISPLAY_STRING m_pfnDisplayString;
};

// What ended the game on the watched display.
enum LOSS : uint8_t {
  LOSS_NONE,
  LOSS_CONNECTION,  // the connection broke
  LOSS_WINDOW,      // the game's window was destroyed from outside
  LOSS_SERVER,      // the server failed a request: no resources left, or its own fault
};

X11_FUNCTIONS g_x11 = {};
Display* g_pWatched = nullptr;
Window g_window = 0;
LOSS g_loss = LOSS_NONE;
unsigned char g_bErrorCode = 0;  // the server's failure
pid_t g_mainProcess = 0;
XIOErrorHandler g_pfnPreviousIOError = nullptr;
XErrorHandler g_pfnPreviousError = nullptr;

// Only the libX11 SDL already uses; false when it lacks a function.
bool FindX11() {
  void* const library = dlopen(X11_LIBRARY_NAME, RTLD_NOW | RTLD_NOLOAD);
  if (library == nullptr) return false;
  g_x11.m_pfnSetIOErrorHandler =
      reinterpret_cast<SET_IO_ERROR_HANDLER>(dlsym(library, "XSetIOErrorHandler"));
  g_x11.m_pfnSetIOErrorExitHandler =
      reinterpret_cast<SET_IO_ERROR_EXIT_HANDLER>(dlsym(library, "XSetIOErrorExitHandler"));
  g_x11.m_pfnSetErrorHandler =
      reinterpret_cast<SET_ERROR_HANDLER>(dlsym(library, "XSetErrorHandler"));
  g_x11.m_pfnGetErrorText = reinterpret_cast<GET_ERROR_TEXT>(dlsym(library, "XGetErrorText"));
  g_x11.m_pfnSync = reinterpret_cast<SYNC>(dlsym(library, "XSync"));
  g_x11.m_pfnDisplayString = reinterpret_cast<DISPLAY_STRING>(dlsym(library, "XDisplayString"));
  return g_x11.m_pfnSetIOErrorHandler && g_x11.m_pfnSetIOErrorExitHandler &&
         g_x11.m_pfnSetErrorHandler && g_x11.m_pfnGetErrorText && g_x11.m_pfnSync &&
         g_x11.m_pfnDisplayString;
}

// The first loss is the one told.
void Lose(LOSS loss) {
  if (g_loss == LOSS_NONE) g_loss = loss;
}

// Replaces Xlib's message for the watched display. In a child process (the window's message
// box runs in one) the child ends without a word: the main process learns of the loss on its
// own connection.
int OnIOError(Display* display) {
  if (getpid() != g_mainProcess) _exit(EXIT_DISPLAY_LOST);
  if (display != g_pWatched)
    return g_pfnPreviousIOError != nullptr ? g_pfnPreviousIOError(display) : 0;
  Lose(LOSS_CONNECTION);
  return 0;
}

// Called after OnIOError for the watched display: returning lets the process go on.
void OnIOErrorExit(Display*, void*) { Lose(LOSS_CONNECTION); }

// What the error ends, if anything. The window's id is the server's, whatever the connection
// that names it (a message box names the window it belongs to).
LOSS LossOf(Display* display, const XErrorEvent& error) {
  const bool gone = error.error_code == BadWindow || error.error_code == BadDrawable;
  if (gone && error.resourceid == g_window) return LOSS_WINDOW;
  const bool failed = error.error_code == BadAlloc || error.error_code == BadImplementation;
  return failed && display == g_pWatched ? LOSS_SERVER : LOSS_NONE;
}

// Errors SDL provokes on purpose are caught by a handler of its own that it sets around the
// requests; any other error that ends nothing goes on to the handler that was there before.
// A child process ends as on a broken connection.
int OnError(Display* display, XErrorEvent* error) {
  const LOSS loss = LossOf(display, *error);
  if (loss == LOSS_NONE)
    return g_pfnPreviousError != nullptr ? g_pfnPreviousError(display, error) : 0;
  if (getpid() != g_mainProcess) _exit(EXIT_DISPLAY_LOST);
  if (g_loss == LOSS_NONE) g_bErrorCode = error->error_code;
  Lose(loss);
  return 0;
}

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
  g_window = info.info.x11.window;
  g_loss = LOSS_NONE;
  g_mainProcess = getpid();
  m_name = g_x11.m_pfnDisplayString(g_pWatched);
  g_pfnPreviousIOError = g_x11.m_pfnSetIOErrorHandler(OnIOError);
  g_pfnPreviousError = g_x11.m_pfnSetErrorHandler(OnError);
  g_x11.m_pfnSetIOErrorExitHandler(g_pWatched, OnIOErrorExit, nullptr);
  m_bWatching = true;
}

void CDisplayWatch::Unwatch() {
  if (!m_bWatching) return;
  g_x11.m_pfnSetErrorHandler(g_pfnPreviousError);
  g_x11.m_pfnSetIOErrorHandler(g_pfnPreviousIOError);
  g_pWatched = nullptr;
  g_window = 0;
  m_name.clear();
  m_bWatching = false;
}

bool CDisplayWatch::IsLost() const { return m_bWatching && g_loss != LOSS_NONE; }

bool CDisplayWatch::ProbeLost() {
  if (m_bWatching && g_loss == LOSS_NONE) g_x11.m_pfnSync(g_pWatched, False);
  return IsLost();
}

std::string CDisplayWatch::DescribeLoss() const {
  if (!IsLost()) return "";
  if (g_loss == LOSS_CONNECTION) return "lost the display " + m_name;
  if (g_loss == LOSS_WINDOW) return "the game's window was destroyed on the display " + m_name;
  char text[ERROR_TEXT_SIZE] = {};
  g_x11.m_pfnGetErrorText(g_pWatched, g_bErrorCode, text, sizeof(text));
  return "the display " + m_name + " failed a request (" + text + ")";
}
