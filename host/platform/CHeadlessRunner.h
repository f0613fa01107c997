#pragma once
// Runs the application without a window, driven by a script read whole before the launch
// (see ApplicationMain.h), on a virtual clock that moves 1/30 s a tick. Errors are written to
// standard error as "PROGRAM: SCRIPT:LINE: what is wrong". A termination signal ends the run
// as "quit" does.

#include <string>
#include <vector>

#include "host/platform/CAlertListener.h"
#include "host/platform/CPresenter.h"
#include "host/platform/CScriptReader.h"
#include "host/platform/CTouchQueue.h"

class CApplicationDriver;

class CHeadlessRunner : public CPresenter, private CAlertListener {
 public:
  // The commands of the script called name in messages, for the program called program.
  CHeadlessRunner(const std::string& program, const std::string& name,
                  const std::vector<SCRIPT_COMMAND>& commands);

  int32_t Run(CApplication* application) override;

 private:
  // Writes the alert's title and text to standard error.
  void AlertPoppedUp(const CAlertSheet& sheet) override;

  // Runs the commands until the run ends; false with "FILE:LINE: what is wrong" in error.
  bool RunCommands(CApplicationDriver& driver, std::string* error) const;
  // False with what is wrong in problem.
  static bool Execute(CApplicationDriver& driver, const SCRIPT_COMMAND& command,
                      std::string* problem);
  static void Tick(CApplicationDriver& driver, uint32_t count);
  // A touch at landscape point (x, y).
  static void Touch(CApplicationDriver& driver, TOUCH_PHASE phase, float x, float y,
                    uint8_t finger);
  static void Tap(CApplicationDriver& driver, float x, float y);
  static bool Shot(const std::string& file, std::string* problem);
  static bool PressAlert(CApplicationDriver& driver, uint32_t button, std::string* problem);

  std::string m_program;
  std::string m_name;
  std::vector<SCRIPT_COMMAND> m_commands;
};
