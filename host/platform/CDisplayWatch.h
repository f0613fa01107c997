#pragma once
// The connection to the X server a window is shown on. Xlib's answer to a broken connection
// or to a failed request is to print a few lines and end the process at once, losing the game
// in progress; watched, the display is only marked lost when the connection breaks, when the
// game's window is destroyed from outside, or when the server fails a request for want of
// resources or by its own fault (Xlib then fails every later call on a broken connection at
// once). The presenter ends the run as when the window is closed and makes no call into X
// afterwards. Other errors go on to the handler that was there before (SDL's, then Xlib's).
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
  // What was lost, for a message ("lost the display :0"); empty when nothing is.
  std::string DescribeLoss() const;

 private:
  std::string m_name;  // the display's name, as DISPLAY gives it
  bool m_bWatching;
};
