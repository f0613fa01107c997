#pragma once
// The connection to the X server a window is shown on. Xlib's answer to a broken connection
// is to print a line and end the process at once, losing the game in progress; watched, the
// connection is only marked lost (Xlib then fails every later call on it at once), the
// presenter ends the run as when the window is closed and makes no call into X afterwards.
// Needs a libX11 with XSetIOErrorExitHandler (1.8 and later); other video drivers are not
// watched.

#include <cstdint>
#include <string>

struct SDL_FUNCTIONS;
struct SDL_Window;

// The exit status after the display is lost.
constexpr int32_t EXIT_DISPLAY_LOST = 1;

class CDisplayWatch {
 public:
  CDisplayWatch();
  ~CDisplayWatch();
  CDisplayWatch(const CDisplayWatch&) = delete;
  CDisplayWatch& operator=(const CDisplayWatch&) = delete;

  // Watches the X display window is shown on, until Unwatch.
  void Watch(const SDL_FUNCTIONS* sdl, SDL_Window* window);
  // Restores Xlib's own handling; the display itself is not touched.
  void Unwatch();
  bool IsLost() const;
  // One round trip to a display not yet known lost, which tells whether it still answers;
  // whether it is lost.
  bool ProbeLost();
  // The display's name, as DISPLAY gives it; empty when none is watched.
  const std::string& GetName() const { return m_name; }

 private:
  std::string m_name;
  bool m_bWatching;
};
