/*
 * Drives a world through load, frame steps and unload against a fake back end that records the
 * name of each call it receives. A test acts on the world, takes the recorded names and compares
 * them, in order, with an expected list; values are read from the shared record and lines from the
 * log. The fixture gives the parameters and registers the fake renderer before a Load. Unload
 * wipes the registration table, so a second Load needs Register again. The recorder is shared by
 * the whole process and is reset before each test.
 */
#include "foundation/CWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CUtilsParametersStatic.h"
#include "foundation/EmbeddedSettings.h"
#include "foundation/OsMessage.h"
#include "tests/foundation/FakeBackEnd.h"
#include "tests/support/TempDir.h"

namespace {

using Calls = std::vector<std::string>;

// Accepts each name and fills nothing in. It is passed because a package is opened only when both
// a path and a lookup are given.
int32_t AnyLookup(const char*, _RES_PACKER*) { return RESULT_OK; }

// Only its address counts: it is compared with the pointer that the record and the engine
// received.
char g_surface;  // stands for the screen surface

// A world with the fake renderer registered, its settings read from text.
class WorldLoad : public ::testing::Test {
 protected:
  // The member initialisers have already written the package file, so the SetParameters inside
  // UseSettings can open it.
  void SetUp() override {
    fake::Recorder::Reset();
    UseSettings("");
    Register();
  }

  // The text is kept in a member because the settings object is built from a pointer into it. The
  // world stores the address of the settings object, so replacing that object must be followed by
  // SetParameters, as here; otherwise the world would keep the address of the destroyed one.
  void UseSettings(const std::string& text) {
    m_text = text;
    m_settings = std::make_unique<CUtilsParametersStatic>(m_text.c_str(),
                                                          static_cast<uint32_t>(m_text.size()));
    ASSERT_EQ(m_world.SetParameters(m_settings.get(), nullptr, nullptr, m_package.c_str(),
                                    AnyLookup, m_log.c_str()),
              RESULT_OK);
  }
  // Fills only the OpenGL ES slot. It has to be repeated after an Unload, which zeroes the table.
  void Register() {
    m_world.GetpftEngine()->m_tabRenderer[PFT_RENDERER_OPENGLES] = fake::RendererTriple();
  }
  int32_t Load(uint32_t deviceId = DEVICE_ID_OPENGLES, uint8_t colorDepth = 16) {
    return m_world.Load(&g_surface, 320, 480, colorDepth, false, ORIENTATION_PORTRAIT, false,
                        deviceId, nullptr);
  }
  SHARED_INFOS* Shared() { return m_world.GetSharedInfos(); }
  Calls& Recorded() { return fake::Recorder::Get().calls; }
  // The calls since the last look.
  Calls Take() {
    // Swapping with an empty list hands over the names and leaves the recorder empty, so the next
    // look sees newer calls only.
    Calls calls;
    calls.swap(Recorded());
    return calls;
  }

  // Runs also after tests that unloaded already; a repeated Unload returns RESULT_OK and makes no
  // calls.
  void TearDown() override { m_world.Unload(); }

  // The order of these members matters. The log and package paths are built from the folder, so it
  // comes first. The world comes last and is destroyed first, while the settings it points to and
  // the folder of its log still exist.
  TempDir m_dir;
  std::string m_log = m_dir.File("log.txt");
  // The stream is a temporary that closes at the end of its statement, so the content is on disk
  // before the path is returned.
  std::string m_package = [this] {
    const std::string path = m_dir.File("Brivanta.res.pak");
    std::ofstream(path) << "pak";
    return path;
  }();
  std::string m_text;
  std::unique_ptr<CUtilsParametersStatic> m_settings;
  fake::World m_world;
};

// The calls of a successful Load; gamma correction is on in the embedded settings only.
Calls LoadCalls(bool gamma = false, int orientation = 0) {
  // The renderer is queried and installed before the engine loads, and the camera is prepared
  // last. Gamma sits between lighting and the view matrix, which is why the list is built in
  // pieces.
  Calls calls = {"GetInfos", "Install", "Engine::Load", "Engine::FogingInit",
                 "Engine::LightingInit(FFFFFFFF)"};
  if (gamma) calls.push_back("Camera::InitGamma");
  calls.push_back("Camera::InitViewMatrix");
  calls.push_back("Camera::InitOrientation(" + std::to_string(orientation) + ")");
  return calls;
}

// The text is copied by its given length, not up to a terminator. Many expected values differ from
// those of the empty-settings test, which shows that they were read and not defaulted.
TEST_F(WorldLoad, EmbeddedEngineSettingsReachTheRecord) {
  UseSettings(std::string(GetEngineSettingsText(), GetEngineSettingsLength()));
  ASSERT_EQ(Load(), RESULT_OK);
  EXPECT_EQ(Take(), LoadCalls(true));

  const SHARED_INFOS* const s = Shared();
  EXPECT_EQ(fake::Recorder::Get().loadedWith, s);
  EXPECT_EQ(fake::Recorder::Get().loadedOn, &g_surface);
  // The maths object must be in place by the time the engine loads. Looking at the record after
  // Load could not tell whether it was created too late.
  EXPECT_TRUE(fake::Recorder::Get().mathsReadyAtLoad);
  EXPECT_EQ(s->m_pScreen, &g_surface);
  EXPECT_EQ(s->m_wWidth, 320);
  EXPECT_EQ(s->m_wHeight, 480);
  // Load was given 16, yet the record holds 32, while the log line at the end of this test prints
  // the 16 that was passed.
  EXPECT_EQ(s->m_bColorDepth, 32);
  EXPECT_STREQ(s->m_tabDevice[0].m_szName, "OpenGLES 1.1");
  ASSERT_NE(m_world.Get3DEngine(), nullptr);

  // Fog is off here although Engine::FogingInit is among the calls checked above, so that call
  // does not depend on this flag.
  EXPECT_EQ(s->m_bFogEnable, 0);
  EXPECT_EQ(s->m_dwFogColor, 0xFFD4DDEEu);
  EXPECT_FLOAT_EQ(s->m_fFogStart, 1000.0f);
  EXPECT_FLOAT_EQ(s->m_fFogEnd, 2000.0f);
  EXPECT_FLOAT_EQ(s->m_fViewNear, 1.0f);
  EXPECT_FLOAT_EQ(s->m_fViewFar, 20000.0f);
  EXPECT_FLOAT_EQ(s->m_fViewNearScreen, -1000.0f);
  EXPECT_FLOAT_EQ(s->m_fViewFarScreen, 1000.0f);
  EXPECT_FLOAT_EQ(s->m_fViewDegField, 45.0f);

  const LIGHT_INFOS& one = s->m_tabLight[0];
  EXPECT_EQ(one.m_bEnableSetting, 1);
  EXPECT_EQ(one.m_bEnable, 1);
  EXPECT_EQ(one.m_dwType, 1u);
  EXPECT_FLOAT_EQ(one.m_vPosition.x, 0.0f);
  EXPECT_FLOAT_EQ(one.m_vPosition.y, 0.0f);
  EXPECT_FLOAT_EQ(one.m_vPosition.z, -5000.0f);
  // Light factors are not limited to 1: the 2.0 arrives unchanged.
  EXPECT_FLOAT_EQ(one.m_fDiffuse, 2.0f);
  EXPECT_FLOAT_EQ(one.m_fSpecular, 0.7f);
  EXPECT_FLOAT_EQ(one.m_fAmbient, 0.03f);
  EXPECT_FLOAT_EQ(one.m_fMaterialSpecular, 1.0f);
  const LIGHT_INFOS& two = s->m_tabLight[1];
  EXPECT_EQ(two.m_bEnableSetting, 0);
  EXPECT_EQ(two.m_bEnable, 0);
  // This light is disabled, but its values are still read: with empty settings the diffuse factor
  // would be 1.0, not 0.04.
  EXPECT_FLOAT_EQ(two.m_fDiffuse, 0.04f);
  EXPECT_FLOAT_EQ(two.m_vPosition.x, 0.0f);

  // Zero is a value read from the text for both colours; with empty settings they are 0x00969696
  // and 0x007F7F7F.
  EXPECT_EQ(s->m_dwClearColor, 0u);
  EXPECT_EQ(s->m_dwAmbientColor, 0u);
  EXPECT_EQ(s->m_dwWireframeColor, 0x00009600u);
  EXPECT_EQ(s->m_bTextEnable, 1);
  EXPECT_EQ(s->m_dwTextColor, 0x0000FFFFu);
  EXPECT_FLOAT_EQ(s->m_fPointSpriteMaxSize, 7.0f);
  EXPECT_EQ(s->m_dwGammaInitial, 128u);
  EXPECT_EQ(s->m_bStencilShadowEnable, 1);
  EXPECT_EQ(s->m_bZWriteEnable, 1);
  EXPECT_EQ(s->m_bZWriteEnableSetting, 1);

  // In a 4 x 4 matrix stored as 16 floats the diagonal is at 0, 5, 10 and 15, the multiples of 5,
  // so all three matrices are expected to be the identity.
  for (const MATRIX3D* m : {&s->m_matProjection, &s->m_matCamera, &s->m_matView})
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m->m[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
  EXPECT_NE(s->m_pMaths3D, nullptr);
  EXPECT_NE(s->m_pTimerFactor, nullptr);
  EXPECT_EQ(fake::ReadAll(m_log), "# 320 x 480 : 16 windowed\n");
}

// With nothing to read, the values below come from the loader itself or from the arguments of
// Load. The arguments differ from those of the fixture's helper, so the size, the orientation and
// both flags are seen to pass through.
TEST_F(WorldLoad, EmptySettingsTakeTheCodeDefaults) {
  ASSERT_EQ(m_world.Load(&g_surface, 480, 320, 32, true, ORIENTATION_LANDSCAPE_PLUS_90, true,
                         DEVICE_ID_OPENGLES, nullptr),
            RESULT_OK);
  EXPECT_EQ(Take(), LoadCalls(false, ORIENTATION_LANDSCAPE_PLUS_90));

  const SHARED_INFOS* const s = Shared();
  EXPECT_EQ(s->m_bFullScreen, 1);
  EXPECT_EQ(s->m_bDesktop, 1);
  EXPECT_EQ(s->m_eOrientation, ORIENTATION_LANDSCAPE_PLUS_90);
  EXPECT_EQ(s->m_bFogEnable, 1);
  // The same fog colour as with the embedded settings, so only the fog flag tells the two sources
  // apart here.
  EXPECT_EQ(s->m_dwFogColor, 0xFFD4DDEEu);
  EXPECT_FLOAT_EQ(s->m_fFogDensity, 1.0f);
  EXPECT_EQ(s->m_dwClearColor, 0x00969696u);
  EXPECT_EQ(s->m_dwAmbientColor, 0x007F7F7Fu);
  EXPECT_EQ(s->m_dwWireframeColor, 0x00009600u);
  EXPECT_EQ(s->m_dwTextColor, 0x0000FFFFu);
  EXPECT_EQ(s->m_bTextEnable, 0);
  EXPECT_EQ(s->m_bWireframeEnable, 0);
  EXPECT_EQ(s->m_dwGammaInitial, 128u);
  EXPECT_FLOAT_EQ(s->m_fPointSpriteMinSize, 0.0f);
  EXPECT_FLOAT_EQ(s->m_fPointSpriteMaxSize, 100.0f);
  for (const uint8_t flag :
       {s->m_bLightingEnable, s->m_bLightingEnableSetting, s->m_bSpecularEnable,
        s->m_bSpecularEnableSetting, s->m_bAlphaEnable, s->m_bAlphaEnableSetting,
        s->m_bStencilShadowEnable, s->m_bStencilShadowEnableSetting})
    EXPECT_EQ(flag, 1);

  // Holds just what differs between the two default lights; the values they share are written out
  // in the loop.
  struct Light {
    float x, y, z, materialSpecular;
  };
  const Light lights[] = {{-5000, 0, -2000, 12.0f}, {-10000, 8000, -10000, 1.0f}};
  for (uint32_t i = 0; i < 2; ++i) {
    const LIGHT_INFOS& light = s->m_tabLight[i];
    EXPECT_EQ(light.m_bEnable, 1) << i;
    EXPECT_EQ(light.m_bEnableSetting, 1) << i;
    EXPECT_EQ(light.m_dwType, 1u) << i;
    EXPECT_FLOAT_EQ(light.m_vPosition.x, lights[i].x) << i;
    EXPECT_FLOAT_EQ(light.m_vPosition.y, lights[i].y) << i;
    EXPECT_FLOAT_EQ(light.m_vPosition.z, lights[i].z) << i;
    EXPECT_FLOAT_EQ(light.m_fDiffuse, 1.0f) << i;
    EXPECT_FLOAT_EQ(light.m_fSpecular, 0.6f) << i;
    EXPECT_FLOAT_EQ(light.m_fAmbient, 0.3f) << i;
    EXPECT_FLOAT_EQ(light.m_fMaterialDiffuse, 1.0f) << i;
    EXPECT_FLOAT_EQ(light.m_fMaterialSpecular, lights[i].materialSpecular) << i;
    EXPECT_FLOAT_EQ(light.m_fMaterialAmbient, 1.0f) << i;
  }
  EXPECT_EQ(fake::ReadAll(m_log), "# 480 x 320 : 32 fullscreen\n");
}

// Each component is shifted to its byte and combined as it is, so a value above 255 spills into
// the next higher byte. Blue 256 gives 0x100, which lands in green. Red 300 is 0x12C and becomes
// 0x012C0000, its top bit landing in alpha. In range, 18, 52, 86 and 120 are 0x12, 0x34, 0x56 and
// 0x78.
TEST_F(WorldLoad, ColourComponentsArePackedWithoutMasking) {
  struct Case {
    const char* text;
    uint32_t clear;
  };
  const Case cases[] = {
      {"[LIGHT]\nCOLOR_CLEAR_A = 0\nCOLOR_CLEAR_R = 0\nCOLOR_CLEAR_G = 0\nCOLOR_CLEAR_B = 256\n",
       0x00000100},
      {"[LIGHT]\nCOLOR_CLEAR_A = 18\nCOLOR_CLEAR_R = 52\nCOLOR_CLEAR_G = 86\nCOLOR_CLEAR_B = 120\n",
       0x12345678},
      {"[LIGHT]\nCOLOR_CLEAR_A = 0\nCOLOR_CLEAR_R = 300\nCOLOR_CLEAR_G = 0\nCOLOR_CLEAR_B = 0\n",
       0x012C0000},
  };
  for (const Case& c : cases) {
    UseSettings(c.text);
    // The Unload that ends each turn clears the table, so the renderer has to be put back before
    // the next Load.
    Register();
    ASSERT_EQ(Load(), RESULT_OK) << c.text;
    EXPECT_EQ(Shared()->m_dwClearColor, c.clear) << c.text;
    m_world.Unload();
  }
}

// Each case breaks one step of Load and checks three things: the code returned, that no later step
// was called, and that Unload then releases exactly what had been set up.
TEST_F(WorldLoad, FailuresStopAtTheFailingStep) {
  // Load has to return this exact value when a called step fails with it, and not turn it into a
  // general RESULT_FAILED.
  constexpr int32_t OWN_CODE = static_cast<int32_t>(0x80000007u);
  struct Case {
    const char* name;
    uint32_t deviceId;
    const char* failing;  // call made to fail with OWN_CODE, or null
    bool installNull;
    int32_t result;
    Calls calls;
  };
  // The first two cases expect no calls at all: the renderer is chosen from the device id before
  // its entries are used. A null from Install has no code of its own, so there Load answers
  // RESULT_FAILED.
  const Case cases[] = {
      {"OpenGL 1.2 cannot be selected", 0x01000008, nullptr, false, RESULT_FAILED, {}},
      {"no renderer asked", DEVICE_ID_OS_AUDIO, nullptr, false, RESULT_FAILED, {}},
      {"information entry fails", DEVICE_ID_OPENGLES, "GetInfos", false, OWN_CODE,
       {"GetInfos"}},
      {"install returns null", DEVICE_ID_OPENGLES, nullptr, true, RESULT_FAILED,
       {"GetInfos", "Install"}},
      {"engine load fails", DEVICE_ID_OPENGLES, "Engine::Load", false, OWN_CODE,
       {"GetInfos", "Install", "Engine::Load"}},
      {"fog fails", DEVICE_ID_OPENGLES, "Engine::FogingInit", false, OWN_CODE,
       {"GetInfos", "Install", "Engine::Load", "Engine::FogingInit"}},
  };
  for (const Case& c : cases) {
    // A fresh world per case keeps the partial state of one failure out of the next. It gets no
    // SetParameters, so Load is seen to reach the fog step without settings or a package.
    fake::World world;
    // Both triples are there; only OpenGL ES may ever be installed.
    world.GetpftEngine()->m_tabRenderer[3] = fake::RendererTriple();
    world.GetpftEngine()->m_tabRenderer[PFT_RENDERER_OPENGLES] = fake::RendererTriple();
    // The reset must come before the failure is planted, or it would wipe it; it also drops the
    // failure planted by the previous case.
    fake::Recorder::Reset();
    if (c.failing) fake::Recorder::Get().results[c.failing] = OWN_CODE;
    fake::Recorder::Get().installReturnsNull = c.installNull;
    EXPECT_EQ(world.Load(&g_surface, 320, 480, 32, false, ORIENTATION_PORTRAIT, false,
                         c.deviceId, nullptr),
              c.result)
        << c.name;
    EXPECT_EQ(Take(), c.calls) << c.name;
    // The partial state is released by Unload.
    EXPECT_EQ(world.Unload(), RESULT_OK);
    EXPECT_EQ(world.Get3DEngine(), nullptr);
    // Three calls mean that Install succeeded and Engine::Load was tried. Both are then undone
    // even if that load failed. With two calls or fewer there is no installed engine, and Unload
    // makes no calls.
    const Calls released = c.calls.size() >= 3 ? Calls{"Engine::Unload", "Uninstall"} : Calls{};
    EXPECT_EQ(Take(), released) << c.name;
  }
}

TEST_F(WorldLoad, WithoutRecordNothingCrashesAndLoadFails) {
  fake::World world;
  world.GetpftEngine()->m_tabRenderer[PFT_RENDERER_OPENGLES] = fake::RendererTriple();
  // The renderer is registered first, so the missing record is the only thing that can make Load
  // fail.
  world.DropSharedInfos();
  fake::Recorder::Reset();
  EXPECT_EQ(world.Load(&g_surface, 320, 480, 32, false, ORIENTATION_PORTRAIT, false,
                       DEVICE_ID_OPENGLES, nullptr),
            RESULT_FAILED);
  EXPECT_EQ(world.SetParameters(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            RESULT_FAILED);
  OS_MESSAGE up = {};
  up.m_wType = OS_MESSAGE_MOUSE_UP;
  EXPECT_EQ(world.IncomingOSMessage(&up), RESULT_FAILED);
  EXPECT_EQ(world.RenderOneStep(), RESULT_FAILED);
  // Nothing is returned here to compare; the call only has to survive the missing record.
  world.ResetDevice(1, 2);
  EXPECT_EQ(world.Unload(), RESULT_OK);
  EXPECT_EQ(world.Unload(), RESULT_OK);
  // Not even World::FrameMove is recorded, unlike a RenderOneStep on a world that has its record
  // but was not loaded.
  EXPECT_EQ(Take(), Calls{});
}

TEST_F(WorldLoad, UnloadReleasesEverythingOnceAndLoadCanFollow) {
  ASSERT_EQ(Load(), RESULT_OK);
  // The addresses are kept to show that these two objects outlive Unload and are used again by the
  // next Load, not created anew.
  CMaths3D* const maths = m_world.Maths();
  CTimerFactor* const timer = m_world.Timer();
  // The package must be open at this point, or finding it null after Unload would prove nothing.
  ASSERT_NE(Shared()->m_resPacker.m_pFile, nullptr);
  Take();

  EXPECT_EQ(m_world.Unload(), RESULT_OK);
  EXPECT_EQ(Take(), (Calls{"Engine::Unload", "Uninstall"}));
  EXPECT_EQ(m_world.Get3DEngine(), nullptr);
  // The whole table is zeroed, including the slot that the fixture filled.
  EXPECT_TRUE(fake::IsAllZero(m_world.GetpftEngine(), sizeof(PFT_ENGINE)));
  EXPECT_EQ(Shared()->m_resPacker.m_pFile, nullptr);
  EXPECT_EQ(Shared()->m_pMaths3D, maths);

  EXPECT_EQ(m_world.Unload(), RESULT_OK);
  EXPECT_EQ(Take(), Calls{});

  // The table was forgotten: nothing loads until the back-end registers again.
  EXPECT_EQ(Load(), RESULT_FAILED);
  EXPECT_EQ(Take(), Calls{});
  Register();
  // The package was closed by Unload and SetParameters is not repeated, so a Load succeeds without
  // an open package.
  ASSERT_EQ(Load(), RESULT_OK);
  EXPECT_EQ(Take(), LoadCalls());
  EXPECT_EQ(m_world.Maths(), maths);
  EXPECT_EQ(m_world.Timer(), timer);
  EXPECT_EQ(Shared()->m_pMaths3D, maths);
  EXPECT_EQ(Shared()->m_pTimerFactor, timer);
}

// Device kinds are combined with a bitwise or in one id. The renderer is reported in device record
// 0 and the audio in record 1.
TEST_F(WorldLoad, OptionalBackEndIsInstalledLoadedAndReleasedAfterTheEngine) {
  m_world.GetpftEngine()->m_tabAudio[0] = fake::AudioTriple();
  ASSERT_EQ(Load(DEVICE_ID_OPENGLES | DEVICE_ID_OS_AUDIO), RESULT_OK);
  Calls expected = LoadCalls();
  // Index 2 is just after the renderer's Install, so the audio is set up before Engine::Load. That
  // moves Engine::Load to index 4, and the second insertion at 5 puts Audio::Load right behind it.
  expected.insert(expected.begin() + 2, {"Audio::GetInfos", "Audio::Install"});
  expected.insert(expected.begin() + 5, "Audio::Load");
  EXPECT_EQ(Take(), expected);
  EXPECT_STREQ(Shared()->m_tabDevice[1].m_szName, "Default OS Audio");

  EXPECT_EQ(m_world.Unload(), RESULT_OK);
  EXPECT_EQ(Take(), (Calls{"Engine::Unload", "Uninstall", "Audio::Unload", "Audio::Uninstall"}));
}

TEST_F(WorldLoad, FrameRunsItsStepsInOrder) {
  ASSERT_EQ(Load(), RESULT_OK);
  Take();
  SHARED_INFOS* const s = Shared();
  // The counters start at values other than zero so that their reset by the frame can be seen.
  s->m_dwNbVertices = 7;
  s->m_dwNbIndices = 8;
  s->m_dwNbPrimitives = 9;
  EXPECT_EQ(m_world.RenderOneStep(), RESULT_OK);
  EXPECT_EQ(Take(), (Calls{"Camera::FrameMove", "World::FrameMove", "Engine::BeginScene",
                           "Camera::RenderNormal", "World::Render", "Engine::EndScene"}));
  EXPECT_EQ(s->m_dwNbVertices, 0u);
  EXPECT_EQ(s->m_dwNbIndices, 0u);
  EXPECT_EQ(s->m_dwNbPrimitives, 0u);

  // A failing Render is not looked at.
  fake::Recorder::Get().results["World::Render"] = RESULT_FAILED;
  EXPECT_EQ(m_world.BeginSceneOneStep(), RESULT_OK);
  // Drops the calls of the step above, so that the list checked after ResetDevice holds its calls
  // alone.
  Take();

  // A new size is stored and only the projection matrix is rebuilt; the engine is not loaded
  // again.
  m_world.ResetDevice(480, 320);
  EXPECT_EQ(s->m_wWidth, 480);
  EXPECT_EQ(s->m_wHeight, 320);
  EXPECT_EQ(Take(), Calls{"Camera::InitProjMatrix"});
}

// Input flags that last one frame must be cleared on each way out of the frame. If a failing step
// skipped the clearing, the next frame would see the same release or key again.
TEST_F(WorldLoad, InputOneShotsAreClearedByEveryFrameEvenAFailedOne) {
  ASSERT_EQ(Load(), RESULT_OK);
  struct Case {
    const char* failing;  // null: a frame that succeeds
    Calls calls;
  };
  // The lists also show where a frame stops: when Engine::BeginScene fails nothing is drawn and
  // Engine::EndScene is not called, and when World::FrameMove fails no scene is begun.
  const Case cases[] = {
      {nullptr,
       {"Camera::FrameMove", "World::FrameMove", "Engine::BeginScene", "Camera::RenderNormal",
        "World::Render", "Engine::EndScene"}},
      {"Engine::EndScene",
       {"Camera::FrameMove", "World::FrameMove", "Engine::BeginScene", "Camera::RenderNormal",
        "World::Render", "Engine::EndScene"}},
      {"Engine::BeginScene", {"Camera::FrameMove", "World::FrameMove", "Engine::BeginScene"}},
      {"World::FrameMove", {"Camera::FrameMove", "World::FrameMove"}},
  };
  for (const Case& c : cases) {
    // Only the planned results are cleared. Calls left by Load or the turn before are dropped by
    // the Take below.
    fake::Recorder::Get().results.clear();
    if (c.failing) fake::Recorder::Get().results[c.failing] = RESULT_FAILED;
    Take();
    SHARED_INFOS* const s = Shared();
    // A press and a release through the message entry set release flag 0. Flags 1 and 2 and the
    // keys are written directly, and the checks then cover the whole arrays, not just the entries
    // set here.
    OS_MESSAGE message = {};
    message.m_wType = OS_MESSAGE_MOUSE_DOWN;
    m_world.IncomingOSMessage(&message);
    message.m_wType = OS_MESSAGE_MOUSE_UP;
    m_world.IncomingOSMessage(&message);
    s->m_bTouchReleased[1] = 1;
    s->m_bTouchReleased[2] = 1;
    s->m_bFrameKey = 1;
    s->m_tabFrameKeys[0] = 1;
    s->m_tabFrameKeys[255] = 1;

    EXPECT_EQ(m_world.RenderOneStep(), c.failing ? RESULT_FAILED : RESULT_OK);
    EXPECT_EQ(Take(), c.calls);
    EXPECT_TRUE(fake::IsAllZero(s->m_bTouchReleased, sizeof(s->m_bTouchReleased)));
    EXPECT_EQ(s->m_bFrameKey, 0);
    EXPECT_TRUE(fake::IsAllZero(s->m_tabFrameKeys, sizeof(s->m_tabFrameKeys)));
    // The release message had already set this to 0; the frame must not bring it back.
    EXPECT_EQ(s->m_bTouchDown, 0);
  }
  // The single step reports its own failure too.
  fake::Recorder::Get().results["Engine::EndScene"] = RESULT_FAILED;
  // EndSceneOneStep has to clear the flags even when it returns the failure of the engine.
  Shared()->m_bTouchReleased[0] = 1;
  EXPECT_EQ(m_world.EndSceneOneStep(), RESULT_FAILED);
  EXPECT_EQ(Shared()->m_bTouchReleased[0], 0);
}

// The three steps together leave a single World::FrameMove: the world's own move runs before the
// lack of an engine is noticed, and no camera or engine call is made.
TEST_F(WorldLoad, StepsBeforeLoadFailWithoutTouchingAnEngine) {
  EXPECT_EQ(m_world.BeginSceneOneStep(), RESULT_FAILED);
  EXPECT_EQ(m_world.EndSceneOneStep(), RESULT_FAILED);
  EXPECT_EQ(m_world.RenderOneStep(), RESULT_FAILED);
  EXPECT_EQ(Take(), Calls{"World::FrameMove"});
}

}  // namespace
