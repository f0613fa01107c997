/*
 * Runs the real game world on a fake engine, with time counted in frames instead of read from the
 * system. The constructor writes the picture package, parses both settings texts and puts the fake
 * back-end in the world's OpenGL ES slot; Load then starts the clock and loads the world on that
 * device. From there Frame moves the clock and renders one step, while Touch passes a message
 * straight to the world. The frame counter and the installed clock are shared by all FakeGame
 * objects, so games loaded at the same time would disturb each other's time.
 */
#include "tests/game/FakeGame.h"

#include <cstdio>
#include <fstream>
#include <new>
#include <sstream>
#include <vector>

#include "foundation/Clock.h"
#include "foundation/EmbeddedSettings.h"
#include "foundation/ResPacker.h"
#include "tests/support/FakeEngine.h"
#include "tests/game/TouchMessage.h"

namespace {

constexpr uint16_t SCREEN_WIDTH = 320;
constexpr uint16_t SCREEN_HEIGHT = 480;
constexpr uint32_t CLOCK_START_SECONDS = 1000;
constexpr uint64_t FRAMES_PER_SECOND = 30;
constexpr uint64_t MICROS_PER_SECOND = 1000000;

// Kept outside the class because FrameClock is a plain function with no object to ask.
uint64_t g_frames = 0;

// The table's meshes take their pictures from the package: the texture is made through the
// engine, as a back-end's object would, and its slot left empty.
class CGameFakeObject : public FakeObject {
 public:
  using FakeObject::FakeObject;
  int32_t LoadTextureFromPacker(uint32_t flags, uint32_t format, _RES_PACKER* packer, uint32_t,
                                uint32_t) override {
    C3DEngine* const engine = eGet3DEngine(m_pSharedInfos);
    C3DTexture* const texture =
        engine ? engine->LoadTextureFromPacker(flags, format, packer) : nullptr;
    // The texture is deleted as soon as it is made. The load fails if there is no engine, the
    // texture cannot be made or the deletion reports an error.
    return texture ? engine->DeleteTexture(texture) : RESULT_FAILED;
  }
};

class CGameFakeEngine : public FakeEngine {
 public:
  C3DObject* Create3DObject(uint32_t flags, uint32_t renderFlags) override {
    return Add3DObject(new CGameFakeObject(&m_log), flags, renderFlags);
  }
};

CLOCK_TIME FrameClock() {
  // Time is worked out from the frame count, so rounding never adds up: frame 1 is 33333
  // microseconds, frame 3 exactly 100000. Dividing first would lose the fraction on every frame.
  const uint64_t micros = g_frames * MICROS_PER_SECOND / FRAMES_PER_SECOND;
  return CLOCK_TIME{static_cast<uint32_t>(CLOCK_START_SECONDS + micros / MICROS_PER_SECOND),
                    static_cast<uint32_t>(micros % MICROS_PER_SECOND)};
}

int32_t FakeGetInfos(ENUM_DEVICE* device) {
  snprintf(device->m_szName, sizeof(device->m_szName), "%s", "OpenGLES 1.1");
  device->m_dwVersion = 0x10000;
  device->m_dwID = DEVICE_ID_OPENGLES;
  return RESULT_OK;
}

void* FakeInstall() {
  // The pointer becomes a C3DEngineApi* before it turns into void*, because FakeUninstall casts it
  // back to that type; a void* made from the derived type need not hold the same address.
  C3DEngineApi* const engine = new (std::nothrow) CGameFakeEngine();
  return engine;
}

void FakeUninstall(void* api) { delete static_cast<C3DEngineApi*>(api); }

bool EndsWith(const std::string& text, const std::string& end) {
  // The size test comes first, as the subtraction would wrap for a text shorter than the ending.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The values of the settings lines that name a picture.
std::vector<std::string> PictureNames(const std::string& settings) {
  std::vector<std::string> names;
  std::istringstream lines(settings);
  for (std::string line; std::getline(lines, line);) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::istringstream value(line.substr(equals + 1));
    std::string name;
    // Extraction skips leading blanks and stops at the next one, so "= a.png ; note\r" gives a.png
    // without the note or the carriage return.
    value >> name;
    if (EndsWith(name, ".png") || EndsWith(name, ".jpg")) names.push_back(name);
  }
  return names;
}

void AppendU32(std::string* out, uint32_t value) {
  // Low byte first: 0x0102 becomes 02 01 00 00.
  for (int shift = 0; shift < 32; shift += 8) out->push_back(static_cast<char>(value >> shift));
}

// A package of empty entries: the fake textures decode nothing.
void WritePackage(const std::string& path, const std::vector<std::string>& names) {
  std::string bytes;
  for (const std::string& name : names) {
    AppendU32(&bytes, 0);
    AppendU32(&bytes, static_cast<uint32_t>(name.size()));
    bytes += name;
  }
  // The temporary stream closes at the end of this statement, so the package is complete on disk
  // when the function returns.
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

std::string AppliSettingsWithSpeed(float speedFactor) {
  std::string text(GetAppliSettingsText(), GetAppliSettingsLength());
  const std::string key = "SPEED_FACTOR = ";
  // The text must contain the key with exactly this spacing, and its line must end in a carriage
  // return, which marks where the old value stops.
  const size_t at = text.find(key) + key.size();
  char value[32];
  snprintf(value, sizeof(value), "%g", speedFactor);
  return text.replace(at, text.find('\r', at) - at, value);
}

FakeGame::FakeGame(const std::string& appliSettings, const std::string& dataFolder)
    : m_package(m_dir.File("fake.res.pak")), m_appliText(appliSettings) {
  // The package has to exist before Load, and its names come from the same text the game reads, so
  // each .png or .jpg named there has an entry.
  WritePackage(m_package, PictureNames(m_appliText));
  m_engineSettings =
      std::make_unique<CUtilsParametersStatic>(GetEngineSettingsText(), GetEngineSettingsLength());
  m_appliSettings = std::make_unique<CUtilsParametersStatic>(
      m_appliText.c_str(), static_cast<uint32_t>(m_appliText.size()));
  m_world.SetParameters(m_engineSettings.get(), m_appliSettings.get(), nullptr, m_package.c_str(),
                        eGetResPacker, m_dir.File("log.txt").c_str());
  m_world.SetDataFolder(dataFolder.c_str());
  m_world.GetpftEngine()->m_tabRenderer[PFT_RENDERER_OPENGLES] = {FakeGetInfos, FakeInstall,
                                                                  FakeUninstall};
}

FakeGame::~FakeGame() {
  // The world unloads while the frame clock is still installed. m_world is the last of the objects
  // declared in the class that it depends on, so it is destroyed before the settings and the
  // folder.
  Unload();
  eSetClock(nullptr);
}

int32_t FakeGame::Load() {
  // The clock comes first, so that loading already sees frame 0, at 1000 seconds.
  StartClock();
  // Set before the result is known, so a load that fails is still unloaded.
  m_bLoaded = true;
  return m_world.Load(nullptr, SCREEN_WIDTH, SCREEN_HEIGHT, 16, false, ORIENTATION_PORTRAIT, false,
                      DEVICE_ID_OPENGLES, m_dir.Path().c_str());
}

void FakeGame::Unload() {
  if (!m_bLoaded) return;
  m_bLoaded = false;
  m_world.Unload();
}

void FakeGame::Frame() {
  // Advancing first means that the first frame after Load runs at 33333 microseconds past the
  // start, not at the start itself.
  AdvanceClock();
  m_world.RenderOneStep();
}

void FakeGame::Frames(uint32_t count) {
  for (uint32_t i = 0; i < count; i++) Frame();
}

void FakeGame::Touch(uint16_t type, float x, float y, uint16_t id) {
  OS_MESSAGE message = OnePointMessage(type, x, y, id);
  m_world.IncomingOSMessage(&message);
}

void FakeGame::StartClock() {
  // Each Load starts again from frame 0, which gives every run the same times.
  g_frames = 0;
  eSetClock(FrameClock);
}

void FakeGame::AdvanceClock() { ++g_frames; }
