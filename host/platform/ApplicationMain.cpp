#include "host/platform/ApplicationMain.h"

#include <cstdio>
#include <memory>

#include "host/platform/CHardware.h"
#include "host/platform/CHeadlessRunner.h"
#include "host/platform/CTimerRegistry.h"
#include "host/platform/CWindowPresenter.h"
#include "host/platform/CommandLine.h"

namespace {

constexpr int32_t EXIT_NO_APPLICATION = 1;

std::unique_ptr<CPresenter> MakePresenter(const COMMAND_LINE& options) {
  if (options.m_bHeadless) return std::make_unique<CHeadlessRunner>(options.m_script);
  return std::make_unique<CWindowPresenter>();
}

}  // namespace

APPLICATION_ARGUMENTS ApplicationParseArguments(int argc, char** argv) {
  const COMMAND_LINE options = ReadCommandLine(argc, argv);
  return APPLICATION_ARGUMENTS{options.m_bRun, options.m_iExitStatus};
}

int ApplicationMain(int argc, char** argv, CApplication* application) {
  const COMMAND_LINE options = ReadCommandLine(argc, argv);
  if (!options.m_bRun) return options.m_iExitStatus;
  if (application == nullptr) {
    std::fprintf(stderr, "no application to run\n");
    return EXIT_NO_APPLICATION;
  }
  CHardware::SetDeviceOrientation(0);
  const int32_t status = MakePresenter(options)->Run(application);
  CTimerRegistry::Instance().ReleaseAll();
  return status;
}
