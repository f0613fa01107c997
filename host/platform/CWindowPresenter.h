#pragma once
// Runs the application in a desktop window (SDL2, drawn in software): the landscape picture
// scaled to the window with its aspect kept, the left mouse button as finger 0, the timers in
// real time, minimising as suspension, closing as termination, alerts as message boxes.

#include <cstdint>
#include <memory>
#include <string>

#include "host/platform/CLandscapePicture.h"
#include "host/platform/CPresenter.h"

class CAlertSheet;
class CApplicationDriver;
union SDL_Event;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
struct SDL_FUNCTIONS;

class CWindowPresenter : public CPresenter {
 public:
  CWindowPresenter();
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
  void Close();
  // One turn of the loop: the events until the next timer falls due, then the timers and
  // the drawing pass, then the alerts.
  void RunOnce();
  void HandleEvents();
  void Handle(const SDL_Event& event);
  void HandleWindowEvent(uint8_t what);
  void HandleButton(bool pressed, int32_t wx, int32_t wy);
  void HandleMotion(int32_t wx, int32_t wy);
  // The screen point under window pixel (wx, wy); false on the bars unless clamped to the
  // picture.
  bool ScreenPointAt(int32_t wx, int32_t wy, bool clamp, SCREEN_POINT* point) const;
  void Present();
  bool UpdateTexture();
  void AnswerAlerts();
  int32_t AskButton(const CAlertSheet& sheet) const;

  std::unique_ptr<SDL_Window, SDL_DELETER> m_window;
  std::unique_ptr<SDL_Renderer, SDL_DELETER> m_renderer;
  std::unique_ptr<SDL_Texture, SDL_DELETER> m_texture;
  uint16_t m_wTextureWidth, m_wTextureHeight;
  bool m_bStarted;                // SDL is initialised
  bool m_bPressed;                // the left button went down on the picture
  bool m_bMinimised;              // the window is minimised and the application suspended
  CLandscapePicture m_picture;    // the picture shown
  CApplicationDriver* m_pDriver;  // while running
  const SDL_FUNCTIONS* m_pSdl;    // once loaded
};
