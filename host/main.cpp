// The program's start-up: the trace log, the settings readers over the embedded texts, the
// game world with its package and log, the renderer back-end, the device selection, the
// banners and the entry table; then the application framework runs the game.

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "engine3d/gles/Api3DGLES.h"
#include "foundation/CUtilsParametersStatic.h"
#include "foundation/EmbeddedSettings.h"
#include "foundation/ResPacker.h"
#include "foundation/Trace.h"
#include "game/CBrivantaWorld.h"
#include "host/DataFolderLock.h"
#include "host/EntryTable.h"
#include "host/GLViewTestApp.h"
#include "host/HandOver.h"
#include "host/HostPaths.h"
#include "host/StartFailure.h"
#include "host/platform/ApplicationMain.h"
#include "host/platform/CAutoreleasePool.h"

namespace {

// Takes the program from its command line to its exit status. main resolves the paths and locks
// the data folder, builds the two settings readers and the world, lets SelectDevice fill pDevices
// and select_platform, writes the address of HackTable to a file, then gives control to the
// framework in RunApplication. The steps work through globals, so their order matters: the log
// needs the resolved paths, device selection needs pWorld, and the banners need an accepted
// selection. A failed step ends the start with START_FAILED; after a run, failed_saves can still
// turn a zero status into a failure.
constexpr int SAVE_FAILED_STATUS = 1;
constexpr uint32_t ALL_DEVICE_KINDS = 0x0F000000;
constexpr const char* ENGINE_SETTINGS_NAME = "Brivanta.Engine.ini";
constexpr const char* APPLI_SETTINGS_NAME = "Brivanta.Appli.ini";
constexpr const char* GAME_NAME = "Brivanta";
constexpr int GAME_VERSION_MAJOR = 1;
constexpr int GAME_VERSION_MINOR = 5;
constexpr const char* GAME_BUILD_DATE = "Jun  3 2008";
constexpr const char* GAME_BUILD_TIME = "19:35:56";

// The line is passed as an argument of "%s" and not as the format, so a percent sign in it is
// printed as it stands.
void Trace(const char* line) { eTRACE(trace_file_path, TRACE_LEVEL, "%s", line); }

// Must run after application_folder is filled and the log is initialised; the three paths traced
// are that same folder.
void TraceStart() {
  Trace("# STARTED...\n");
  Trace("# RELEASE build\n");
  eTRACE(trace_file_path, TRACE_LEVEL, "# PARAM_NAME = \"%s\"\n", ENGINE_SETTINGS_NAME);
  eTRACE(trace_file_path, TRACE_LEVEL, "# PARAM_NAME_EX = \"%s\"\n", APPLI_SETTINGS_NAME);
  eTRACE(trace_file_path, TRACE_LEVEL, "# DEFAULT_INI_PATH = \"%s\"\n", application_folder);
  eTRACE(trace_file_path, TRACE_LEVEL, "# DEFAULT_DLL_PATH = \"%s\"\n", application_folder);
  eTRACE(trace_file_path, TRACE_LEVEL, "# DEFAULT_DATA_PATH = \"%s\"\n", application_folder);
}

// The selection record from the [WORLD] settings.
void FillSelection(CUtilsParameters* settings, PFT_ENGINE* engine) {
  const REZOLUTION_ROW& size = REZOLUTION_TAB[REZOLUTION_ROW_DEFAULT];
  // Starts from a fresh record, so a field not set below keeps nothing from earlier use.
  select_platform = SELECT_PLATFORM();
  select_platform.m_bAskMeOnStart = settings->ReadBool("WORLD", "ASK_ME_ON_START", false);
  select_platform.m_wInput = DEVICE_ROW_DISABLED;
  select_platform.m_wAudio = DEVICE_ROW_DISABLED;
  select_platform.m_wNetwork = DEVICE_ROW_DISABLED;
  select_platform.m_wRenderer = RENDERER_ROW_OPENGLES;
  // The table's size is only the default: WIDTH and HEIGHT in the settings win over it, each on
  // its own.
  select_platform.m_wWidth = settings->ReadShort("WORLD", "WIDTH", size.m_wWidth);
  select_platform.m_wHeight = settings->ReadShort("WORLD", "HEIGHT", size.m_wHeight);
  select_platform.m_wRezolution = REZOLUTION_ROW_DEFAULT;
  const uint8_t depth = static_cast<uint8_t>(COLOR_DEPTH_TAB[COLOR_DEPTH_ROW_DEFAULT].m_dwBits);
  select_platform.m_bColorDepth = settings->ReadByte("WORLD", "COLOR_DEPTH", depth);
  select_platform.m_wColorDepth = COLOR_DEPTH_ROW_DEFAULT;
  select_platform.m_bFullScreen = settings->ReadBool("WORLD", "FULLSCREEN", false);
  select_platform.m_bDesktop = settings->ReadBool("WORLD", "DESKTOP_ENABLE", false);
  select_platform.m_pftEngine = engine;
  select_platform.m_eOrientation = ORIENTATION_PORTRAIT;
}

// After a failed device step: the devices, the world and both readers.
void CleanUp(CUtilsParameters* engineSettings, CUtilsParameters* appliSettings) {
  // The block comes from calloc, hence free, which also accepts the null left by a failed
  // allocation. The world goes before the readers because it was given them in SetParameters. Both
  // globals are nulled so that nothing later follows a dangling pointer.
  free(pDevices);
  pDevices = nullptr;
  delete pWorld;
  pWorld = nullptr;
  delete engineSettings;
  delete appliSettings;
}

// Enumeration, selection and validation; the failure's description, or null.
const char* SelectDevice(CUtilsParameters* settings, uint32_t* count) {
  // A failed allocation gives a count of 0 and so ends like a machine without devices. On every
  // failure below the block stays allocated, for CleanUp to free.
  pDevices = static_cast<ENUM_DEVICE*>(calloc(HOST_DEVICE_COUNT, sizeof(ENUM_DEVICE)));
  *count = pDevices ? pWorld->EnumDevices(pDevices, HOST_DEVICE_COUNT, ALL_DEVICE_KINDS,
                                          application_folder)
                    : 0;
  if (*count == 0) {
    eTRACE(trace_file_path, TRACE_LEVEL, "# EnumDevices failed! (dwCount=%u, \"%s\")\n", *count,
           application_folder);
    return "no rendering device was found";
  }
  PFT_ENGINE* const engine = pWorld->GetpftEngine();
  FillSelection(settings, engine);
  // The ask flag is tested only once ReadSelectParams has succeeded on the record, and
  // SelectPlatform runs only when that flag is set.
  if (ReadSelectParams(&select_platform, settings, engine) < 0 ||
      (select_platform.m_bAskMeOnStart && SelectPlatform(&select_platform, settings) < 0)) {
    eTRACE(trace_file_path, TRACE_LEVEL, "# SelectPlatform failed! (dwCount=%u, \"%s\")\n", *count,
           application_folder);
    return "the device selection failed";
  }
  if (ValidPlatform(&select_platform, pDevices, *count) < 0) {
    const uint16_t renderer = select_platform.m_wRenderer;
    // The rejected row may itself be out of range, so it is checked before it is used as an index:
    // row 10 gives an empty name, while rows 0 to 9 lie inside the allocated block even when fewer
    // devices were found.
    eTRACE(trace_file_path, TRACE_LEVEL, "# ValidPlatform failed! (\"%s\", \"%s\")\n",
           application_folder, renderer < HOST_DEVICE_COUNT ? pDevices[renderer].m_szName : "");
    return "the selected renderer is not available";
  }
  // Reached only with a validated selection, so a rejected one is never passed on for saving.
  SaveSelectParams(&select_platform, settings, engine);
  return nullptr;
}

void TraceBanners() {
  const SHARED_INFOS* const shared = pWorld->GetSharedInfos();
  // A version packs the major number in the high 16 bits and the minor in the low 16: 0x00010005
  // prints as v1,5.
  eTRACE(trace_file_path, TRACE_LEVEL, "# \"OrvantaSDK\" (v%d,%d) build: %s\n",
         static_cast<int>(shared->m_dwSDKVersion >> 16),
         static_cast<int>(shared->m_dwSDKVersion & 0xFFFF), shared->m_szSDKBuild);
  // The row is not checked again here: this runs only after SelectDevice has returned null.
  const ENUM_DEVICE& device = pDevices[select_platform.m_wRenderer];
  eTRACE(trace_file_path, TRACE_LEVEL, "# \"%s\" (v%d,%d) build: %s\n", device.m_szName,
         static_cast<int>(device.m_dwVersion >> 16), static_cast<int>(device.m_dwVersion & 0xFFFF),
         device.m_szBuild);
  eTRACE(trace_file_path, TRACE_LEVEL, "# \"%s\" (v%d,%d) build: %s %s\n", GAME_NAME,
         GAME_VERSION_MAJOR, GAME_VERSION_MINOR, GAME_BUILD_DATE, GAME_BUILD_TIME);
}

// Hands the entry table over to the views; false when the file cannot be written.
bool HandOverTable() {
  const uintptr_t table = reinterpret_cast<uintptr_t>(&HackTable);
  const bool written = eWriteHandOver(hack_file_path, table);
  // Traced whether or not the write succeeded. The width of 8 is a minimum: 4096 appears as
  // 00004096, and a longer address is printed in full.
  eTRACE(trace_file_path, TRACE_LEVEL, "# main::iphone_set_hack=%08" PRIuPTR "\n", table);
  return written;
}

// The data folder, as --help names it.
void PrintDataFolderHelp() {
  const std::string folder = eChooseDataFolder();
  const std::string tooLong = eDataFolderTooLong(folder);
  // The empty case comes first because an empty path also passes the length check. A path of 250
  // bytes shows "none, " and the message with its size and the limit.
  const std::string here = folder.empty()    ? "none, HOME is not set"
                           : tooLong.empty() ? folder
                                             : "none, " + tooLong;
  printf(
      "Files: the log, the options, the saved game and the resource package are kept in the\n"
      "data folder: $BRIVANTA_DATA_DIR if set, else $XDG_DATA_HOME/Brivanta.data/ when\n"
      "$XDG_DATA_HOME is an absolute path (a relative one is ignored), else\n"
      "~/.local/share/Brivanta.data/ (here: %s).\n",
      here.c_str());
}

// The line of the saves the game could not make, whose files stay as they were in folder.
void ReportKeptFiles(const char* folder) {
  // The last text is chosen without testing game, since the caller has already ruled out
  // failed_saves being 0.
  const bool options = (failed_saves & SAVE_FAILED_OPTIONS) != 0;
  const bool game = (failed_saves & SAVE_FAILED_GAME) != 0;
  const char* const what =
      options && game ? "the chosen language and the game in progress could not be saved; the "
                        "previous files are kept"
      : options       ? "the chosen language could not be saved; the previous file is kept"
                      : "the game in progress could not be saved; the previous file is kept";
  eReportStartFailureLine(std::string("brivanta: ") + what + " in " + folder);
}

// One line for the saves the game could not make, or for a data folder gone during the run,
// which left no file and no log; the exit status, non-zero when a save failed.
int ReportFailedSaves(int status, const char* folder) {
  if (failed_saves == 0) return status;
  if (eDataFolderIsGone(folder)) {
    // Written directly, because the usual failure line would send the reader to a log that went
    // with the folder.
    fprintf(stderr, "brivanta: the data folder %s is gone; nothing could be saved\n", folder);
  } else {
    ReportKeptFiles(folder);
  }
  // A failing status from the run is kept: 3 stays 3, and 0 becomes 1.
  return status != 0 ? status : SAVE_FAILED_STATUS;
}

int RunApplication(const APPLICATION_ARGUMENTS& arguments) {
  Trace("# UIApplicationMain...\n");
  int status;
  {
    // Declared before the application, so it is destroyed after it; both are gone before the
    // closing trace and the unload below.
    CAutoreleasePool pool;
    GLViewTestApp application;
    status = ApplicationMain(arguments, &application);
  }
  Trace("# UIApplicationMain ended.\n");
  // A framework that could not start never terminated the application.
  if (pWorld) GLOBAL_WORLD::Unload();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const APPLICATION_ARGUMENTS arguments = ApplicationParseArguments(argc, argv);
  const COMMAND_LINE& options = arguments.m_options;
  if (options.m_bHelp) PrintDataFolderHelp();
  // Leaves before any path is resolved, so asking for help creates no folder, lock or log.
  if (!options.m_bRun) return options.m_iExitStatus;
  HOST_PATHS paths;
  // The lock is tried only on a folder that was resolved and made, and is held before the log is
  // initialised, so a second run leaves the first one's log alone. Both calls print their own
  // line.
  if (eResolveHostPaths(&paths) < 0 || eLockDataFolder(paths.m_szDataFolder) < 0)
    return START_FAILED;
  // The array is declared without a size in the header, so sizeof cannot be used on it here.
  snprintf(application_folder, MAX_PATH_LENGTH, "%s", paths.m_szApplicationFolder);

  eINIT_eTRACE(trace_file_path);
  TraceStart();
  CUtilsParameters* const engineSettings =
      new CUtilsParametersStatic(GetEngineSettingsText(), GetEngineSettingsLength());
  CUtilsParameters* const appliSettings =
      new CUtilsParametersStatic(GetAppliSettingsText(), GetAppliSettingsLength());
  CBrivantaWorld* const world = new CBrivantaWorld();
  pWorld = world;
  world->SetDataFolder(paths.m_szDataFolder);
  Trace("# RES__PACKER build\n");
  // The world has traced the failure; what it holds stays with it to the process's end.
  if (world->SetParameters(engineSettings, appliSettings, nullptr, paths.m_szPackage, eGetResPacker,
                           trace_file_path) < 0)
    return eReportStartFailure("cannot open the resource package ", paths.m_szPackage);

  // Must come before SelectDevice, which enumerates the devices through this world.
  eRegister_3D_GLES(world);
  uint32_t count = 0;
  // The failure text is a string literal, so it is still valid once CleanUp has freed the devices
  // and the world.
  if (const char* failure = SelectDevice(engineSettings, &count)) {
    CleanUp(engineSettings, appliSettings);
    return eReportStartFailure(failure);
  }
  TraceBanners();
  // The file must be complete before RunApplication constructs the application, since the
  // application and its view read the address back from it.
  if (!HandOverTable()) {
    CleanUp(engineSettings, appliSettings);
    return eReportStartFailure("cannot write the hand-over file ", hack_file_path);
  }
  // The run is evaluated first, so failed_saves is read after the world is unloaded and covers
  // saves that fail at the very end.
  return ReportFailedSaves(RunApplication(arguments), paths.m_szDataFolder);
}
