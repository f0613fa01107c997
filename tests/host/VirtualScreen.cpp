#include "tests/host/VirtualScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int START_ATTEMPTS = 5;

Display* Of(void* display) { return static_cast<Display*>(display); }

// A request on a window that is not shown yet, or no longer, fails; the test goes on (Xlib's own
// handler would end the process).
int IgnoreError(Display*, XErrorEvent*) { return 0; }

// The bytes of the window's name, whatever encoding it is said to be in (a message box names
// itself in its locale's, which Xlib may not know).
std::string NameOf(Display* display, Window window) {
  XTextProperty property{};
  if (!XGetWMName(display, window, &property) || property.value == nullptr) return "";
  const std::string name =
      property.format == 8
          ? std::string(reinterpret_cast<const char*>(property.value), property.nitems)
          : std::string();
  XFree(property.value);
  return name;
}

}  // namespace

VirtualScreen::VirtualScreen() : m_server(-1), m_pDisplay(nullptr) {
  // Servers started side by side may both pick a free display and one of them lose it.
  for (int attempt = 0; attempt < START_ATTEMPTS && m_pDisplay == nullptr; ++attempt) {
    if (attempt > 0) Stop();
    StartServer();
  }
  if (m_pDisplay) XSetErrorHandler(IgnoreError);
}

void VirtualScreen::StartServer() {
  int fds[2];
  if (pipe(fds) != 0) return;
  m_server = fork();
  if (m_server == 0) {
    close(fds[0]);
    freopen("/dev/null", "w", stderr);
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten",
           "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  // The server writes its display number once it accepts clients.
  char number[16] = {};
  const ssize_t length = m_server > 0 ? read(fds[0], number, sizeof(number) - 1) : 0;
  close(fds[0]);
  if (length <= 0) return;
  m_name = ":" + std::string(number, strcspn(number, "\n"));
  m_pDisplay = XOpenDisplay(m_name.c_str());
}

VirtualScreen::~VirtualScreen() {
  if (m_pDisplay) XCloseDisplay(Of(m_pDisplay));
  if (m_server > 0) {
    kill(m_server, SIGTERM);
    waitpid(m_server, nullptr, 0);
  }
}

void VirtualScreen::Stop() {
  if (m_pDisplay) XCloseDisplay(Of(m_pDisplay));
  m_pDisplay = nullptr;
  if (m_server <= 0) return;
  // SIGTERM: the server drops every connection yet removes its lock file, which another
  // server starting beside it could otherwise take for its own.
  kill(m_server, SIGTERM);
  waitpid(m_server, nullptr, 0);
  m_server = -1;
}

bool VirtualScreen::Xdotool(const std::string& arguments) const {
  const std::string command = "DISPLAY=" + m_name + " xdotool " + arguments + " > /dev/null 2>&1";
  return system(command.c_str()) == 0;
}

bool VirtualScreen::PressKey(unsigned long window, const char* key) const {
  return Xdotool("key --window " + std::to_string(window) + " " + key);
}

bool VirtualScreen::Click(unsigned long window, int x, int y) const {
  return Xdotool("mousemove --window " + std::to_string(window) + " " + std::to_string(x) + " " +
                 std::to_string(y) + " click 1");
}

void VirtualScreen::Destroy(unsigned long window) const {
  XDestroyWindow(Of(m_pDisplay), window);
  XSync(Of(m_pDisplay), False);
}

void VirtualScreen::Place(unsigned long window, int x, int y, WINDOW_SIZE size) const {
  XMoveResizeWindow(Of(m_pDisplay), window, x, y, static_cast<unsigned int>(size.width),
                    static_cast<unsigned int>(size.height));
  XSync(Of(m_pDisplay), False);
}

WINDOW_SIZE VirtualScreen::Size(unsigned long window) const {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(Of(m_pDisplay), window, &attributes)) return {0, 0};
  return {attributes.width, attributes.height};
}

WINDOW_SIZE VirtualScreen::LargestSize(unsigned long window) const {
  XSizeHints hints{};
  long supplied = 0;
  if (!XGetWMNormalHints(Of(m_pDisplay), window, &hints, &supplied) || !(hints.flags & PMaxSize))
    return {0, 0};
  return {hints.max_width, hints.max_height};
}

unsigned long VirtualScreen::Find(const char* title) const {
  Display* const display = Of(m_pDisplay);
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && !found; i++) {
    if (NameOf(display, children[i]) == title) found = children[i];
  }
  if (children) XFree(children);
  return found;
}

uint32_t VirtualScreen::Colour(unsigned long window, int x, int y) const {
  Display* const display = Of(m_pDisplay);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable ||
      x < 0 || y < 0 || x >= attributes.width || y >= attributes.height)
    return 0;
  XImage* const image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0;
  const uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
  XDestroyImage(image);
  return pixel;
}

void VirtualScreen::AskToClose(unsigned long window) const {
  Display* const display = Of(m_pDisplay);
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}
