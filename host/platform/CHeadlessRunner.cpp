/*
 * Plays a list of script commands against the application through a CApplicationDriver. Run
 * installs the virtual clock and the alert listener, launches, executes the commands in order,
 * then ends the driver and takes both down again. Time moves only in Tick, which steps the clock,
 * fires the timers and draws. A failing command fills a problem text, RunCommands puts the
 * script's name and line before it, and Run prints it and answers EXIT_SCRIPT_ERROR.
 */
#include "host/platform/CHeadlessRunner.h"

#include <cstdio>

#include "host/platform/CAlertSheet.h"
#include "host/platform/CApplicationDriver.h"
#include "host/platform/CLandscapePicture.h"
#include "host/platform/CTerminationSignals.h"
#include "host/platform/CVirtualClock.h"
#include "host/platform/PngShot.h"

CHeadlessRunner::CHeadlessRunner(const std::string& program, const std::string& name,
                                 const std::vector<SCRIPT_COMMAND>& commands)
    : m_program(program), m_name(name), m_commands(commands) {}

int32_t CHeadlessRunner::Run(CApplication* application) {
  // The clock and the listener are installed before Launch, so both are in place for whatever the
  // application does while launching.
  CVirtualClock::Install();
  CAlertListener::Install(this);
  CApplicationDriver driver(application);
  driver.Launch();
  std::string error;
  const bool clean = RunCommands(driver, &error);
  if (!clean) std::fprintf(stderr, "%s: %s\n", m_program.c_str(), error.c_str());
  // The commands may run out without a quit, or stop at an error or a signal, so the run is ended
  // here; when it has ended already this does nothing.
  driver.End();
  CAlertListener::Install(nullptr);
  CVirtualClock::Uninstall();
  return clean ? driver.GetExitStatus() : EXIT_SCRIPT_ERROR;
}

void CHeadlessRunner::AlertPoppedUp(const CAlertSheet& sheet) {
  std::fprintf(stderr, "alert: %s\n%s\n", sheet.GetTitle().c_str(), sheet.GetBodyText().c_str());
}

bool CHeadlessRunner::RunCommands(CApplicationDriver& driver, std::string* error) const {
  for (size_t i = 0; i < m_commands.size() && !driver.IsEnded(); ++i) {
    // A signal leaves the loop as a success, so Run answers the application's own exit status.
    if (CTerminationSignals::IsRaised()) break;
    std::string problem;
    if (!Execute(driver, m_commands[i], &problem)) {
      *error = m_name + ":" + std::to_string(m_commands[i].m_dwLine) + ": " + problem;
      return false;
    }
  }
  return true;
}

bool CHeadlessRunner::Execute(CApplicationDriver& driver, const SCRIPT_COMMAND& command,
                              std::string* problem) {
  switch (command.m_eOp) {
    case SCRIPT_OP_TICK:
      Tick(driver, command.m_dwNumber);
      break;
    case SCRIPT_OP_DOWN:
      Touch(driver, TOUCH_PHASE_DOWN, command.m_fX, command.m_fY, command.m_bFinger);
      break;
    case SCRIPT_OP_MOVE:
      Touch(driver, TOUCH_PHASE_MOVE, command.m_fX, command.m_fY, command.m_bFinger);
      break;
    case SCRIPT_OP_UP:
      Touch(driver, TOUCH_PHASE_UP, command.m_fX, command.m_fY, command.m_bFinger);
      break;
    case SCRIPT_OP_TAP:
      Tap(driver, command.m_fX, command.m_fY);
      break;
    case SCRIPT_OP_SHOT:
      return Shot(command.m_file, problem);
    case SCRIPT_OP_SUSPEND:
      driver.Suspend();
      break;
    case SCRIPT_OP_RESUME:
      driver.Resume();
      break;
    case SCRIPT_OP_ORIENTATION:
      driver.TurnDevice(static_cast<int32_t>(command.m_dwNumber));
      break;
    case SCRIPT_OP_TILT:
      driver.Tilt(command.m_fX, command.m_fY, command.m_fZ);
      break;
    case SCRIPT_OP_ALERT:
      return PressAlert(driver, command.m_dwNumber, problem);
    case SCRIPT_OP_QUIT:
      driver.End();
      break;
  }
  return true;
}

void CHeadlessRunner::Tick(CApplicationDriver& driver, uint32_t count) {
  // The application or a signal can cut a large count short, so both are tested before each tick.
  // Timers fire before the drawing pass, which can then show what they changed.
  for (uint32_t i = 0; i < count && !driver.IsEnded() && !CTerminationSignals::IsRaised(); ++i) {
    CVirtualClock::Advance();
    driver.FireTimers();
    driver.Draw();
  }
}

void CHeadlessRunner::Touch(CApplicationDriver& driver, TOUCH_PHASE phase, float x, float y,
                            uint8_t finger) {
  // The width follows the buffer shown now: with a picture 480 wide, script point (0, 0) becomes
  // screen point (0.5, 479.5).
  const uint16_t width = CLandscapePicture::WidthOf(CLandscapePicture::FindShown());
  const SCREEN_POINT point = CLandscapePicture::ToScreen(x, y, width);
  driver.Touch(phase, point.m_fX, point.m_fY, finger);
}

void CHeadlessRunner::Tap(CApplicationDriver& driver, float x, float y) {
  Touch(driver, TOUCH_PHASE_DOWN, x, y, 0);
  // This tick lets timers and a drawing pass run while the finger is down; a tap thus takes two
  // ticks of virtual time.
  Tick(driver, 1);
  Touch(driver, TOUCH_PHASE_UP, x, y, 0);
  Tick(driver, 1);
}

bool CHeadlessRunner::Shot(const std::string& file, std::string* problem) {
  CLandscapePicture picture;
  picture.Take(CLandscapePicture::FindShown());
  switch (WritePngShot(picture, file)) {
    case SHOT_WRITTEN:
      return true;
    case SHOT_NOT_REGULAR_FILE:
      *problem = "shot: \"" + file + "\" is not a regular file";
      return false;
    case SHOT_FAILED:
      break;
  }
  *problem = "shot: cannot write \"" + file + "\"";
  return false;
}

bool CHeadlessRunner::PressAlert(CApplicationDriver& driver, uint32_t button,
                                 std::string* problem) {
  const CAlertSheet* const sheet = CAlertSheet::GetShown();
  if (sheet == nullptr) {
    *problem = "alert: no alert is shown";
    return false;
  }
  // RunCommands executes nothing after the end, so with a sheet shown a false answer means the
  // button was refused. The cast keeps the number, as the script reader limits buttons to
  // 2147483647.
  if (driver.PressAlert(static_cast<int32_t>(button))) return true;
  // Buttons count from 0.
  const size_t count = sheet->GetButtons().size();
  *problem = "alert: the alert has no button " + std::to_string(button) +
             (count == 0 ? std::string("; it has no buttons")
                         : "; its buttons are 0 to " + std::to_string(count - 1));
  return false;
}
