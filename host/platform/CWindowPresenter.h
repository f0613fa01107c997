#pragma once
// Runs the application in a desktop window (SDL2, loaded when the window opens, drawn in
// software): the landscape picture scaled to the window (at most 8192 x 8192 pixels) with its
// aspect kept, the left mouse button as finger 0, the timers in real time, minimising as
// suspension, closing as termination, alerts as message boxes. A termination signal, a lost
// connection to the X server or the window destroyed from outside end the run as closing the
// window does. Without a display (no DISPLAY nor WAYLAND_DISPLAY, or only SDL's offscreen and
// dummy drivers left) no window opens, unless SDL_VIDEODRIVER asks for one of those drivers.

#include <cstdint>
#include <memory>
#include <string>

#include "host/platform/CDisplayWatch.h"
#include "host/platform/CLandscapePicture.h"
#include "host/platform/CPresenter.h"

class CAlertSheet;
class CApplicationDriver;
union SDL_Event;
struct SDL_FUNCTIONS;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

class CWindowPresenter : public CPresenter {
 public:
  // program: the program's name in messages.
  explicit CWindowPresenter(const std::string& program);
  ~CWindowPresenter() override;

  int32_t Run(CApplication* application) override;

 private:
  struct SDL_DELETER {
    void operator()(SDL_Window* window) const;
    void operator()(SDL_Renderer* renderer) const;
    void operator()(SDL_Texture* texture) const;
  };

  // SDL, the window and its renderer; false with what failed when one cannot be made.
  bool Open(std::string* failure);
  // Releases what Open made; after a lost display only forgets it (no call into X).
  void Close();
  // One turn of the loop: the events until the next timer falls due, then the timers and
  // the drawing pass, then the alerts.
  void RunOnce();
  // Ends the run when a termination signal came or the display is lost; whether it did.
  bool EndWhenAsked();
  void HandleEvents();
  void Handle(const SDL_Event& event);
  void HandleWindowEvent(uint8_t what);
  void HandleButton(bool pressed, int32_t wx, int32_t wy);
  void HandleMotion(int32_t wx, int32_t wy);
  // The screen point under window pixel (wx, wy); false on the bars unless clamped to the
  // picture.
  bool ScreenPointAt(int32_t wx, int32_t wy, bool clamp, SCREEN_POINT* point) const;
  void Present();
  // The window's size, brought back within the largest first when it was made larger from
  // outside (a window manager may not keep to the largest size the window asks for, nor
  // another program); false when it stays larger.
  bool FitWindow(int* width, int* height) const;
  bool UpdateTexture();
  // The picture's texture enlarged by factor, pixel for block of pixels, in a texture that
  // scales by linear filtering; null when it cannot be made.
  SDL_Texture* Enlarge(int32_t factor);
  void AnswerAlerts();
  // The button pressed in the message box of sheet; its default when the box is closed or
  // cannot be shown.
  int32_t AskButton(const CAlertSheet& sheet);

  std::string m_program;
  std::unique_ptr<SDL_Window, SDL_DELETER> m_window;
  std::unique_ptr<SDL_Renderer, SDL_DELETER> m_renderer;
  std::unique_ptr<SDL_Texture, SDL_DELETER> m_texture;
  uint16_t m_wTextureWidth, m_wTextureHeight;
  std::unique_ptr<SDL_Texture, SDL_DELETER> m_enlarged;  // at a scale that is not whole
  int32_t m_iEnlargedFactor;
  bool m_bStarted;                // SDL is initialised
  bool m_bPressed;                // the left button went down on the picture
  bool m_bMinimised;              // the window is minimised and the application suspended
  CLandscapePicture m_picture;    // the picture shown
  CApplicationDriver* m_pDriver;  // while running
  const SDL_FUNCTIONS* m_pSdl;    // once loaded
  CDisplayWatch m_display;
};
