#pragma once
// Runs the application without a window, driven by a script read whole before the launch
// (see ApplicationMain.h), on a virtual clock that moves 1/30 s a tick.

#include <string>
#include <vector>

#include "host/platform/CAlertListener.h"
#include "host/platform/CPresenter.h"
#include "host/platform/CScriptReader.h"
#include "host/platform/CTouchQueue.h"

class CApplicationDriver;

class CHeadlessRunner : public CPresenter, private CAlertListener {
 public:
  // The script at path ("-": standard input).
  explicit CHeadlessRunner(const std::string& path);

  int32_t Run(CApplication* application) override;

 private:
  // Writes the alert's title and text to standard error.
  void AlertPoppedUp(const CAlertSheet& sheet) override;

  // Runs commands until the run ends; false with "FILE:LINE: what is wrong" in error.
  bool RunCommands(CApplicationDriver& driver, const std::vector<SCRIPT_COMMAND>& commands,
                   std::string* error) const;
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

  std::string m_path;
};
