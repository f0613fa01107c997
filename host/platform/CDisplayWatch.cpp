#include "host/platform/CDisplayWatch.h"

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <unistd.h>

#include "host/platform/CSdlLibrary.h"
#include "host/platform/LibrarySymbol.h"

namespace {

constexpr const char* X11_LIBRARY_NAME = "libX11.so.6";
constexpr int ERROR_TEXT_SIZE = 80;

// The Xlib functions the watch calls, F(name) for each Xname.
#define X11_FUNCTION_LIST(F) \
  F(SetIOErrorHandler)       \
  F(SetIOErrorExitHandler)   \
  F(SetErrorHandler)         \
  F(GetErrorText)            \
  F(Sync)

struct X11_FUNCTIONS {
#define X11_FUNCTION_SLOT(name) decltype(&X##name) name;
  X11_FUNCTION_LIST(X11_FUNCTION_SLOT)
#undef X11_FUNCTION_SLOT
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
  std::string missing;
#define X11_BIND(name) &&BindLibrarySymbol(library, "X" #name, &g_x11.name, &missing)
  const bool bound = true X11_FUNCTION_LIST(X11_BIND);
#undef X11_BIND
  if (!bound) dlclose(library);
  return bound;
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
  m_name = DisplayString(g_pWatched);
  g_pfnPreviousIOError = g_x11.SetIOErrorHandler(OnIOError);
  g_pfnPreviousError = g_x11.SetErrorHandler(OnError);
  g_x11.SetIOErrorExitHandler(g_pWatched, OnIOErrorExit, nullptr);
  m_bWatching = true;
}

void CDisplayWatch::Unwatch() {
  if (!m_bWatching) return;
  g_x11.SetErrorHandler(g_pfnPreviousError);
  g_x11.SetIOErrorHandler(g_pfnPreviousIOError);
  g_pWatched = nullptr;
  g_window = 0;
  m_name.clear();
  m_bWatching = false;
}

bool CDisplayWatch::IsLost() const { return m_bWatching && g_loss != LOSS_NONE; }

bool CDisplayWatch::ProbeLost() {
  if (m_bWatching && g_loss == LOSS_NONE) g_x11.Sync(g_pWatched, False);
  return IsLost();
}

std::string CDisplayWatch::DescribeLoss() const {
  if (!IsLost()) return "";
  if (g_loss == LOSS_CONNECTION) return "lost the display " + m_name;
  if (g_loss == LOSS_WINDOW) return "the game's window was destroyed on the display " + m_name;
  char text[ERROR_TEXT_SIZE] = {};
  g_x11.GetErrorText(g_pWatched, g_bErrorCode, text, sizeof(text));
  return "the display " + m_name + " failed a request (" + text + ")";
}
