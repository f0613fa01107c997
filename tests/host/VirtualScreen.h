#pragma once
// A virtual X server (Xvfb) on a free display for one test, with the few X requests a window
// test needs: find a top-level window by name, read a pixel of it, click in it, ask it to close,
// and what other programs may do to it.

#include <sys/types.h>

#include <cstdint>
#include <string>

// A window's width and height in pixels.
struct WINDOW_SIZE {
  int width, height;
  bool operator==(const WINDOW_SIZE& other) const {
    return width == other.width && height == other.height;
  }
};

class VirtualScreen {
 public:
  VirtualScreen();
  ~VirtualScreen();
  VirtualScreen(const VirtualScreen&) = delete;
  VirtualScreen& operator=(const VirtualScreen&) = delete;

  // False when the server did not start or cannot be reached.
  bool IsOpen() const { return m_pDisplay != nullptr; }
  // The display name for DISPLAY, e.g. ":5".
  const std::string& Name() const { return m_name; }
  // The top-level window of that title, or 0.
  unsigned long Find(const char* title) const;
  // The colour of the window's pixel (x, y) as 0xRRGGBB; 0 when it cannot be read (the window
  // not shown, the point outside it).
  uint32_t Colour(unsigned long window, int x, int y) const;
  // What a window manager sends when the window's close button is pressed.
  void AskToClose(unsigned long window) const;
  // A key press and release for the window, the key named as xdotool names it ("Return").
  bool PressKey(unsigned long window, const char* key) const;
  // A click of the left button at the window's pixel (x, y).
  bool Click(unsigned long window, int x, int y) const;
  // Destroys the window as another program may, behind its owner's back.
  void Destroy(unsigned long window) const;
  // Moves and resizes the window as another program may, to any size X allows (no window
  // manager holds it to the sizes it asks for).
  void Place(unsigned long window, int x, int y, WINDOW_SIZE size) const;
  // The window's size; {0, 0} when it cannot be read.
  WINDOW_SIZE Size(unsigned long window) const;
  // The largest size the window asks a window manager for; {0, 0} when it asks for none.
  WINDOW_SIZE LargestSize(unsigned long window) const;
  // Ends the server: every other client loses its connection.
  void Stop();

 private:
  // One try: the server, its display number and a connection to it.
  void StartServer();
  // Runs xdotool on the display with these arguments; whether it succeeded.
  bool Xdotool(const std::string& arguments) const;

  pid_t m_server;
  std::string m_name;
  void* m_pDisplay;
};
