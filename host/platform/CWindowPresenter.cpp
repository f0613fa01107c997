/*
 * Runs the application in an SDL window: Run opens it, launches the driver, then repeats a pass of
 * events, due timers, drawing and alerts until the driver has ended. Mouse positions go from the
 * window through the letterbox to the picture and on to screen coordinates, while the shown
 * picture goes through a texture to the window. Both ways build the letterbox from the window's
 * size and the last picture taken, so they agree on where the picture lies. Termination signals
 * and a lost display are polled between steps and end the driver as closing the window does.
 */
#include "host/platform/CWindowPresenter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/Clock.h"
#include "host/platform/CAlertSheet.h"
#include "host/platform/CApplication.h"
#include "host/platform/CApplicationDriver.h"
#include "host/platform/CLetterbox.h"
#include "host/platform/CSdlLibrary.h"
#include "host/platform/CTerminationSignals.h"
#include "host/platform/CTimerRegistry.h"
#include "host/platform/NonEmptyEnv.h"

namespace {

constexpr const char* WINDOW_TITLE = "Brivanta";
constexpr int32_t WINDOW_WIDTH = 960;
constexpr int32_t WINDOW_HEIGHT = 640;
// The largest window, either way: an 8K screen turned either way fits in it, and its surface
// and the picture enlarged for it stay well within SDL's 32-bit sizes.
constexpr int32_t WINDOW_MAX_SIZE = 8192;
constexpr int32_t EXIT_NO_WINDOW = 1;
constexpr double MILLISECONDS_PER_SECOND = 1000.0;
// SDL's drivers that show nothing: used only when SDL_VIDEODRIVER names them.
constexpr const char* INVISIBLE_DRIVERS[] = {"offscreen", "dummy"};
constexpr const char* NO_DISPLAY_ADVICE = "; use --headless --script FILE to run without one";

double Now() {
  const CLOCK_TIME now = eClockNow();
  return now.m_dwSeconds + now.m_dwMicroseconds * 1e-6;
}

// Milliseconds from now until due, rounded up so that the wait ends with due past; never more
// than the latency of a termination signal.
int32_t WaitMilliseconds(double now, double due) {
  // A timer due in 33.2 ms gives 34; a due time already past gives 0, and the +infinity of no
  // timer gives the full 100.
  const double milliseconds = std::ceil((due - now) * MILLISECONDS_PER_SECOND);
  return static_cast<int32_t>(
      std::clamp(milliseconds, 0.0, static_cast<double>(TERMINATION_LATENCY_MS)));
}

// Why no window can be shown: there is no display, or only one SDL cannot open.
std::string NoDisplay() {
  std::string why = "no display to open a window on (";
  // When both variables are set, the message names DISPLAY.
  if (const char* x11 = NonEmptyEnv("DISPLAY")) {
    why += std::string("the display ") + x11 + " cannot be opened)";
  } else if (const char* wayland = NonEmptyEnv("WAYLAND_DISPLAY")) {
    why += std::string("the Wayland display ") + wayland + " cannot be opened)";
  } else {
    why += "DISPLAY is not set)";
  }
  return why + NO_DISPLAY_ADVICE;
}

// Open's answer when a step of it fails.
bool Fail(std::string* failure, const std::string& why) {
  *failure = "cannot open a window: " + why;
  return false;
}

// SDL_Init with standard error on /dev/null: the drivers SDL tries and cannot open may write
// lines of their own there (Wayland's library without XDG_RUNTIME_DIR), before the program's.
int InitVideoQuietly(const SDL_FUNCTIONS* sdl) {
  // Text still buffered must go out before the descriptor is switched, or it would end in
  // /dev/null.
  std::fflush(stderr);
  const int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
  // Redirects only when the copy was made, since without it standard error could not be put back.
  if (saved >= 0 && quiet >= 0) dup2(quiet, STDERR_FILENO);
  if (quiet >= 0) close(quiet);
  const int result = sdl->Init(SDL_INIT_VIDEO);
  if (saved >= 0) {
    // Flushes what was buffered during Init while the redirection still holds, then restores the
    // descriptor.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
  return result;
}

bool IsInvisible(const char* driver) {
  // SDL names no driver when none is initialised; that counts as showing nothing.
  return driver == nullptr ||
         std::any_of(std::begin(INVISIBLE_DRIVERS), std::end(INVISIBLE_DRIVERS),
                     [driver](const char* name) { return strcmp(driver, name) == 0; });
}

}  // namespace

// unique_ptr calls a deleter only for a non-null pointer, and such an object exists only after
// Load succeeded, so Get is not null in these three.
void CWindowPresenter::SDL_DELETER::operator()(SDL_Window* window) const {
  CSdlLibrary::Get()->DestroyWindow(window);
}

void CWindowPresenter::SDL_DELETER::operator()(SDL_Renderer* renderer) const {
  CSdlLibrary::Get()->DestroyRenderer(renderer);
}

void CWindowPresenter::SDL_DELETER::operator()(SDL_Texture* texture) const {
  CSdlLibrary::Get()->DestroyTexture(texture);
}

CWindowPresenter::CWindowPresenter(const std::string& program)
    : m_program(program),
      m_wTextureWidth(0),
      m_wTextureHeight(0),
      m_iEnlargedFactor(0),
      m_bStarted(false),
      m_bPressed(false),
      m_bMinimised(false),
      m_pDriver(nullptr),
      m_pSdl(nullptr) {}

// After Run this second Close finds the pointers empty and no started SDL to quit.
CWindowPresenter::~CWindowPresenter() { Close(); }

// Answers EXIT_NO_WINDOW when the window cannot be opened, EXIT_DISPLAY_LOST when the display went
// away, and otherwise the driver's own status.
int32_t CWindowPresenter::Run(CApplication* application) {
  std::string failure;
  if (!Open(&failure)) {
    // The failure text is already a copy, so shutting SDL down first does not lose it.
    Close();
    application->ApplicationDidFailToLaunch(m_program + ": " + failure);
    return EXIT_NO_WINDOW;
  }
  // The driver lives in this call's frame, so m_pDriver may be used only from here until it is set
  // back to null after the loop.
  CApplicationDriver driver(application);
  m_pDriver = &driver;
  driver.Launch();
  // Answers alerts put up during launch before the first pass waits for events.
  AnswerAlerts();
  while (!driver.IsEnded()) RunOnce();
  m_pDriver = nullptr;
  // The probe and its description come before Close, which ends the watch on the display.
  const bool lost = m_display.ProbeLost();
  const std::string loss = m_display.DescribeLoss();
  Close();
  if (!lost) return driver.GetExitStatus();
  std::fprintf(stderr, "%s: %s; the game ended as when its window is closed\n", m_program.c_str(),
               loss.c_str());
  return EXIT_DISPLAY_LOST;
}

// Each step needs the one before it. On failure it returns at once and leaves what was made so far
// for Close to free.
bool CWindowPresenter::Open(std::string* failure) {
  const char* const asked = NonEmptyEnv("SDL_VIDEODRIVER");
  // With no driver named and no display variable set there is nothing to open, so SDL is not even
  // loaded.
  if (asked == nullptr && !NonEmptyEnv("DISPLAY") && !NonEmptyEnv("WAYLAND_DISPLAY")) {
    *failure = NoDisplay();
    return false;
  }
  std::string error;
  m_pSdl = CSdlLibrary::Load(&error);
  if (m_pSdl == nullptr) return Fail(failure, error);
  // The window surface is drawn in software: SDL makes no GL context of its own for it. The
  // termination signals are the framework's.
  m_pSdl->SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // SDL reads this hint while it initialises, so it has to be set before Init.
  m_pSdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  m_bStarted = InitVideoQuietly(m_pSdl) == 0;
  if (!m_bStarted) return Fail(failure, m_pSdl->GetError());
  // Init can succeed with a driver that shows nothing; unless SDL_VIDEODRIVER was set, that is
  // reported as having no display.
  if (asked == nullptr && IsInvisible(m_pSdl->GetCurrentVideoDriver())) {
    *failure = NoDisplay();
    return false;
  }
  m_window.reset(m_pSdl->CreateWindow(WINDOW_TITLE, SDL_WINDOWPOS_UNDEFINED,
                                      SDL_WINDOWPOS_UNDEFINED, WINDOW_WIDTH, WINDOW_HEIGHT,
                                      SDL_WINDOW_RESIZABLE));
  if (!m_window) return Fail(failure, m_pSdl->GetError());
  // This is a request to the window manager, so FitWindow still checks the real size.
  m_pSdl->SetWindowMaximumSize(m_window.get(), WINDOW_MAX_SIZE, WINDOW_MAX_SIZE);
  m_display.Watch(m_pSdl, m_window.get());
  m_renderer.reset(m_pSdl->CreateRenderer(m_window.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!m_renderer) return Fail(failure, m_pSdl->GetError());
  return true;
}

// Frees things in the reverse of the order they were made: textures belong to the renderer, the
// renderer draws on the window, and Quit comes last. It works from whatever step Open stopped at,
// because empty pointers are skipped.
void CWindowPresenter::Close() {
  if (m_display.IsLost()) {
    // The display is gone: SDL's objects are left as they are, with no call into X.
    (void)m_enlarged.release();
    (void)m_texture.release();
    (void)m_renderer.release();
    (void)m_window.release();
    // The released pointers are empty now, so the resets below do nothing; clearing this flag
    // skips Quit as well.
    m_bStarted = false;
  }
  m_enlarged.reset();
  m_texture.reset();
  m_renderer.reset();
  m_window.reset();
  if (m_bStarted) m_pSdl->Quit();
  m_bStarted = false;
  m_display.Unwatch();
}

void CWindowPresenter::RunOnce() {
  HandleEvents();
  // Checked before the timers, so that no further tick runs once a signal or a lost display has
  // been seen.
  if (EndWhenAsked()) return;
  // Each condition guards the next: without a fired timer nothing is drawn, and without a drawing
  // nothing is presented.
  if (m_pDriver->FireDueTimers(Now()) && m_pDriver->Draw() && !m_display.IsLost()) Present();
  AnswerAlerts();
}

bool CWindowPresenter::EndWhenAsked() {
  if (!CTerminationSignals::IsRaised() && !m_display.IsLost()) return false;
  m_pDriver->End();
  return true;
}

// Sleeps until an event arrives, the next timer falls due or the signal latency passes, then
// empties the queue.
void CWindowPresenter::HandleEvents() {
  const double now = Now();
  const double due = CTimerRegistry::Instance().GetNextDue(now);
  SDL_Event event;
  const int got = m_pSdl->WaitEventTimeout(&event, WaitMilliseconds(now, due));
  if (got == 0) return;
  Handle(event);
  // Handling an event may end the run, so both conditions are tested again before each poll;
  // events still queued after that stay unread.
  while (!m_pDriver->IsEnded() && !m_display.IsLost() && m_pSdl->PollEvent(&event) != 0)
    Handle(event);
}

void CWindowPresenter::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      m_pDriver->End();
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event.window.event);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT)
        HandleButton(event.type == SDL_MOUSEBUTTONDOWN, event.button.x, event.button.y);
      break;
    case SDL_MOUSEMOTION:
      HandleMotion(event.motion.x, event.motion.y);
      break;
    default:
      break;
  }
}

// m_bMinimised keeps Suspend and Resume in pairs: a repeated minimise is dropped, and so is a
// restore that only undoes a maximise.
void CWindowPresenter::HandleWindowEvent(uint8_t what) {
  if (what == SDL_WINDOWEVENT_CLOSE) {
    m_pDriver->End();
  } else if (what == SDL_WINDOWEVENT_MINIMIZED && !m_bMinimised) {
    m_bMinimised = true;
    m_pDriver->Suspend();
  } else if ((what == SDL_WINDOWEVENT_RESTORED || what == SDL_WINDOWEVENT_MAXIMIZED) &&
             m_bMinimised) {
    m_bMinimised = false;
    m_pDriver->Resume();
  }
}

// A press counts only inside the picture, while a release is accepted anywhere, its point clamped
// to the picture. A press on the black border is therefore ignored together with the moves and the
// release that follow it, and a drag that leaves the picture still gets its end.
void CWindowPresenter::HandleButton(bool pressed, int32_t wx, int32_t wy) {
  SCREEN_POINT point;
  if (pressed && !m_bPressed && ScreenPointAt(wx, wy, false, &point)) {
    m_bPressed = true;
    m_pDriver->Touch(TOUCH_PHASE_DOWN, point.m_fX, point.m_fY, 0);
  } else if (!pressed && m_bPressed && ScreenPointAt(wx, wy, true, &point)) {
    m_bPressed = false;
    m_pDriver->Touch(TOUCH_PHASE_UP, point.m_fX, point.m_fY, 0);
  }
}

void CWindowPresenter::HandleMotion(int32_t wx, int32_t wy) {
  SCREEN_POINT point;
  if (m_bPressed && ScreenPointAt(wx, wy, true, &point))
    m_pDriver->Touch(TOUCH_PHASE_MOVE, point.m_fX, point.m_fY, 0);
}

// Fails only for an unclamped point outside the picture; with clamp set it always gives a point.
bool CWindowPresenter::ScreenPointAt(int32_t wx, int32_t wy, bool clamp,
                                     SCREEN_POINT* point) const {
  int width = 0;
  int height = 0;
  FitWindow(&width, &height);
  const CLetterbox box(width, height, m_picture.GetWidth(), m_picture.GetHeight());
  int32_t px = 0;
  int32_t py = 0;
  if (clamp) {
    box.ToPictureClamped(wx, wy, &px, &py);
  } else if (!box.ToPicture(wx, wy, &px, &py)) {
    return false;
  }
  *point = CLandscapePicture::ToScreen(static_cast<float>(px), static_cast<float>(py),
                                       m_picture.GetWidth());
  return true;
}

void CWindowPresenter::Present() {
  // The picture is taken first because its size decides both the texture and the letterbox below.
  m_picture.Take(CLandscapePicture::FindShown());
  int width = 0;
  int height = 0;
  // SDL makes the window's surface at the window's size as it draws.
  if (!FitWindow(&width, &height) || !UpdateTexture()) return;
  const CLetterbox box(width, height, m_picture.GetWidth(), m_picture.GetHeight());
  const SDL_Rect place{box.GetX(), box.GetY(), box.GetWidth(), box.GetHeight()};
  // Whole scales keep every pixel a sharp square; other scales enlarge by the largest whole
  // factor first, then filter the rest, so that every stroke keeps the same weight; the
  // enlarged picture is kept for those only.
  if (box.IsWhole()) m_enlarged.reset();
  SDL_Texture* const shown = box.IsWhole() ? m_texture.get() : Enlarge(box.GetWholeFactor());
  if (shown == nullptr) return;
  // The clear paints the whole window, which leaves black bars wherever the picture does not
  // reach.
  m_pSdl->SetRenderDrawColor(m_renderer.get(), 0, 0, 0, SDL_ALPHA_OPAQUE);
  m_pSdl->RenderClear(m_renderer.get());
  m_pSdl->RenderCopy(m_renderer.get(), shown, nullptr, &place);
  m_pSdl->RenderPresent(m_renderer.get());
}

// Shrinks a window that is too large and reads its size again, since the request may not be
// granted. A window of 10000 by 700 is asked to become 8192 by 700; the answer is false if a side
// is still over the limit.
bool CWindowPresenter::FitWindow(int* width, int* height) const {
  m_pSdl->GetWindowSize(m_window.get(), width, height);
  if (*width <= WINDOW_MAX_SIZE && *height <= WINDOW_MAX_SIZE) return true;
  m_pSdl->SetWindowSize(m_window.get(), std::min(*width, WINDOW_MAX_SIZE),
                        std::min(*height, WINDOW_MAX_SIZE));
  m_pSdl->GetWindowSize(m_window.get(), width, height);
  return *width <= WINDOW_MAX_SIZE && *height <= WINDOW_MAX_SIZE;
}

// Copies the picture's pixels into a texture that is kept between frames and made anew only when
// the picture's size changes.
bool CWindowPresenter::UpdateTexture() {
  const uint16_t width = m_picture.GetWidth();
  const uint16_t height = m_picture.GetHeight();
  if (!m_texture || width != m_wTextureWidth || height != m_wTextureHeight) {
    m_texture.reset(m_pSdl->CreateTexture(m_renderer.get(), SDL_PIXELFORMAT_RGB565,
                                          SDL_TEXTUREACCESS_STREAMING, width, height));
    if (!m_texture) return false;
    m_pSdl->SetTextureScaleMode(m_texture.get(), SDL_ScaleModeNearest);
    m_wTextureWidth = width;
    m_wTextureHeight = height;
    // Enlarge compares only the factor, so an enlarged texture sized for the old picture must be
    // dropped here or it would be reused at the wrong size.
    m_enlarged.reset();
  }
  // The last argument is the length of a row in bytes: 480 pixels of 16 bits make 960.
  return m_pSdl->UpdateTexture(m_texture.get(), nullptr, m_picture.GetPixels(),
                               width * static_cast<int>(sizeof(uint16_t))) == 0;
}

// Draws the picture off screen at factor times its size, each pixel becoming a sharp block. A 480
// by 320 picture with factor 2 fills 960 by 640; for a place of 1200 by 800 Present's copy then
// has only a stretch of 1.25 left to filter.
SDL_Texture* CWindowPresenter::Enlarge(int32_t factor) {
  const int32_t width = factor * m_wTextureWidth;
  const int32_t height = factor * m_wTextureHeight;
  if (!m_enlarged || factor != m_iEnlargedFactor) {
    m_enlarged.reset(m_pSdl->CreateTexture(m_renderer.get(), SDL_PIXELFORMAT_RGB888,
                                           SDL_TEXTUREACCESS_TARGET, width, height));
    if (!m_enlarged) return nullptr;
    // SDL takes the scale mode from the texture copied from, so this one governs the copy to the
    // window, and m_texture's nearest mode governs the copy into this texture.
    m_pSdl->SetTextureScaleMode(m_enlarged.get(), SDL_ScaleModeLinear);
    m_iEnlargedFactor = factor;
  }
  const bool drawn = m_pSdl->SetRenderTarget(m_renderer.get(), m_enlarged.get()) == 0 &&
                     m_pSdl->RenderCopy(m_renderer.get(), m_texture.get(), nullptr, nullptr) == 0;
  // The target is set back even when drawing failed, or later calls would keep drawing into the
  // texture instead of the window.
  return m_pSdl->SetRenderTarget(m_renderer.get(), nullptr) == 0 && drawn ? m_enlarged.get()
                                                                          : nullptr;
}

// Loops because a button's action may put up another alert; it returns once none is shown or the
// run has ended.
void CWindowPresenter::AnswerAlerts() {
  while (!m_pDriver->IsEnded()) {
    CAlertSheet* const sheet = CAlertSheet::GetShown();
    if (sheet == nullptr || EndWhenAsked()) return;
    const int32_t button = AskButton(*sheet);
    // If a signal came or the display went while the box was up, the run ends and the answer is
    // not passed on.
    if (EndWhenAsked()) return;
    // A sheet whose press is not taken is dismissed here, so that the loop does not ask about it
    // again.
    if (!m_pDriver->PressAlert(button)) sheet->Dismiss();
  }
}

int32_t CWindowPresenter::AskButton(const CAlertSheet& sheet) {
  // Return, Escape and closing the box all answer the default button.
  const int32_t answer = sheet.GetDefaultButton();
  const std::vector<std::string>& names = sheet.GetButtons();
  std::vector<SDL_MessageBoxButtonData> buttons;
  for (size_t i = 0; i < names.size(); ++i) {
    // The id is the button's index, so the number SDL reports can be passed on as the button
    // pressed.
    const int id = static_cast<int>(i);
    const Uint32 flags = id == answer ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT |
                                            SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT
                                      : 0;
    buttons.push_back(SDL_MessageBoxButtonData{flags, id, names[i].c_str()});
  }
  const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                               m_window.get(),
                               sheet.GetTitle().c_str(),
                               sheet.GetBodyText().c_str(),
                               static_cast<int>(buttons.size()),
                               buttons.data(),
                               nullptr};
  // Stays -1 when the box fails or closes without a button, and the default button is then the
  // answer.
  int pressed = -1;
  // SDL shows the box from a child process and waits for it: a termination signal ends that
  // child, so that the wait ends and no box is left behind.
  CTerminationSignals::KillChildrenOnSignal(true);
  // The flag is read after killing is switched on: a signal that came earlier had no box to end,
  // so none is started, and a later one reaches the child.
  const bool shown =
      !CTerminationSignals::IsRaised() && m_pSdl->ShowMessageBox(&box, &pressed) == 0;
  CTerminationSignals::KillChildrenOnSignal(false);
  // A killed box or a lost display also makes the call fail, but those end the run by themselves,
  // so only other failures are printed.
  if (!shown && !CTerminationSignals::IsRaised() && !m_display.ProbeLost()) {
    std::fprintf(stderr, "%s: cannot show the alert \"%s\": %s\n", m_program.c_str(),
                 sheet.GetTitle().c_str(), m_pSdl->GetError());
  }
  return pressed >= 0 ? pressed : answer;
}
