/*
 * Splits a run into parsing, which needs no application, and running, which picks a presenter and
 * wraps it in process-wide set-up and tear-down. A script that cannot be read becomes options with
 * nothing to run and an exit status, which the second half returns at once.
 */
#include "host/platform/ApplicationMain.h"

#include <cstdio>
#include <memory>

#include "host/platform/CHardware.h"
#include "host/platform/CHeadlessRunner.h"
#include "host/platform/CTerminationSignals.h"
#include "host/platform/CTimerRegistry.h"
#include "host/platform/CWindowPresenter.h"

namespace {

constexpr int32_t EXIT_NO_APPLICATION = 1;

std::unique_ptr<CPresenter> MakePresenter(const APPLICATION_ARGUMENTS& arguments) {
  const COMMAND_LINE& options = arguments.m_options;
  if (options.m_bHeadless) {
    return std::make_unique<CHeadlessRunner>(
        options.m_program, CScriptReader::NameOf(options.m_script), arguments.m_commands);
  }
  return std::make_unique<CWindowPresenter>(options.m_program);
}

}  // namespace

APPLICATION_ARGUMENTS ApplicationParseArguments(int argc, char** argv) {
  // The command list starts empty and is filled only for a headless run.
  APPLICATION_ARGUMENTS arguments{ReadCommandLine(argc, argv), {}};
  COMMAND_LINE& options = arguments.m_options;
  std::string error;
  if (options.m_bRun && options.m_bHeadless &&
      !CScriptReader::ReadFile(options.m_script, &arguments.m_commands, &error)) {
    std::fprintf(stderr, "%s: %s\n", options.m_program.c_str(), error.c_str());
    options.m_bRun = false;
    options.m_iExitStatus = EXIT_SCRIPT_ERROR;
  }
  return arguments;
}

int ApplicationMain(const APPLICATION_ARGUMENTS& arguments, CApplication* application) {
  if (!arguments.m_options.m_bRun) return arguments.m_options.m_iExitStatus;
  if (application == nullptr) {
    std::fprintf(stderr, "%s: no application to run\n", arguments.m_options.m_program.c_str());
    return EXIT_NO_APPLICATION;
  }
  // Sets a known orientation before the presenter starts, whatever an earlier run in this process
  // left.
  CHardware::SetDeviceOrientation(0);
  CTerminationSignals::Install();
  // The presenter is a temporary, destroyed at the end of this statement, so it is gone before the
  // signals are uninstalled and the timers released.
  const int32_t status = MakePresenter(arguments)->Run(application);
  CTerminationSignals::Uninstall();
  CTimerRegistry::Instance().ReleaseAll();
  return status;
}

int ApplicationMain(int argc, char** argv, CApplication* application) {
  return ApplicationMain(ApplicationParseArguments(argc, argv), application);
}
