// The world's loading: back-end installation, helpers, the engine settings copied into the
// shared record, the scene's start, the frame steps and the unloading.

#include <cstdio>
#include <cstring>
#include <new>

#include "foundation/CBackEndApi.h"
#include "foundation/CMaths3D.h"
#include "foundation/CTimerFactor.h"
#include "foundation/CUtilsParameters.h"
#include "foundation/CWorld.h"
#include "foundation/Random.h"
#include "foundation/Trace.h"

namespace {

// Stored in the record by Load whatever depth the caller asks for; the caller's value is only
// traced.
constexpr uint8_t RENDER_COLOR_DEPTH = 32;

// A triple that was never registered or selected has null functions and fails this test.
// InstallRenderer treats that as an error, while InstallOptionalBackEnds skips the back-end.
bool IsComplete(const PFT_API& triple) {
  return triple.m_pfnGetInfos && triple.m_pfnInstallApi && triple.m_pfnUninstallApi;
}

// Typed reads of the engine settings; every read without a reader takes its default.
class CSettingsCopy {
 public:
  // The reader is borrowed and may be null, in which case the built-in defaults configure the
  // engine.
  explicit CSettingsCopy(CUtilsParameters* parameters) : m_pParameters(parameters) {}

  uint8_t Bool(const char* section, const char* key, bool def) const {
    return (m_pParameters ? m_pParameters->ReadBool(section, key, def) : def) ? 1 : 0;
  }
  uint32_t Long(const char* section, const char* key, uint32_t def) const {
    return m_pParameters ? m_pParameters->ReadLong(section, key, def) : def;
  }
  float Float(const char* section, const char* key, float def) const {
    return m_pParameters ? m_pParameters->ReadFloat(section, key, def) : def;
  }
  // Reads prefix_A, prefix_R, prefix_G and prefix_B and packs them into ARGB. A component
  // above 255 spills into the next byte.
  uint32_t Color(const char* section, const char* prefix, const uint8_t (&def)[4]) const {
    static const char* const COMPONENTS[4] = {"A", "R", "G", "B"};
    uint32_t color = 0;
    for (uint32_t i = 0; i < 4; ++i) {
      char key[64];
      snprintf(key, sizeof(key), "%s_%s", prefix, COMPONENTS[i]);
      // Each step moves the earlier components up one byte, so A ends in the top byte: the fog
      // default {255, 212, 221, 238} gives 0xFFD4DDEE. Every component is its own key with its own
      // default, so a text may override just one of them.
      color = color * 256u + Long(section, key, def[i]);
    }
    return color;
  }
  // An on/off setting with its state copy: the setting first, then the copy equal to it.
  void Switch(const char* section, const char* key, bool def, uint8_t* setting,
              uint8_t* state) const {
    *setting = Bool(section, key, def);
    *state = *setting;
  }

 private:
  CUtilsParameters* m_pParameters;
};

// Holds the defaults that differ between the two lights; the others are written directly in
// CopyLight.
struct LIGHT_DEFAULTS {
  VECTOR3D m_vPosition;
  float m_fMaterialSpecular;
};

void CopyLight(const CSettingsCopy& settings, uint32_t number, const LIGHT_DEFAULTS& def,
               LIGHT_INFOS* light) {
  char key[64];
  // Every call rewrites the same key buffer and returns it, so a name must be used before the next
  // one is built. For light 1, name("MATERIAL", "SPECULAR") gives "MATERIAL_1_SPECULAR"; the
  // material keys are also read from the LIGHT section.
  const auto name = [&](const char* kind, const char* what) {
    snprintf(key, sizeof(key), "%s_%u_%s", kind, number, what);
    return key;
  };
  settings.Switch("LIGHT", name("LIGHT", "ENABLE"), true, &light->m_bEnableSetting,
                  &light->m_bEnable);
  light->m_dwType = settings.Long("LIGHT", name("LIGHT", "TYPE"), 1);
  light->m_vPosition.x = settings.Float("LIGHT", name("LIGHT", "POS_X"), def.m_vPosition.x);
  light->m_vPosition.y = settings.Float("LIGHT", name("LIGHT", "POS_Y"), def.m_vPosition.y);
  light->m_vPosition.z = settings.Float("LIGHT", name("LIGHT", "POS_Z"), def.m_vPosition.z);
  light->m_fDiffuse = settings.Float("LIGHT", name("LIGHT", "DIFFUSE"), 1.0f);
  light->m_fSpecular = settings.Float("LIGHT", name("LIGHT", "SPECULAR"), 0.6f);
  light->m_fAmbient = settings.Float("LIGHT", name("LIGHT", "AMBIENT"), 0.3f);
  light->m_fMaterialDiffuse = settings.Float("LIGHT", name("MATERIAL", "DIFFUSE"), 1.0f);
  light->m_fMaterialSpecular =
      settings.Float("LIGHT", name("MATERIAL", "SPECULAR"), def.m_fMaterialSpecular);
  light->m_fMaterialAmbient = settings.Float("LIGHT", name("MATERIAL", "AMBIENT"), 1.0f);
}

// Copies the engine settings into the record, in their reading order.
void CopyEngineSettings(const CSettingsCopy& settings, SHARED_INFOS* shared) {
  shared->m_bFogEnable = settings.Bool("FOG", "FOG_ENABLE", true);
  shared->m_fFogStart = settings.Float("FOG", "FOG_START", 1000.0f);
  shared->m_fFogEnd = settings.Float("FOG", "FOG_END", 2000.0f);
  shared->m_fFogDensity = settings.Float("FOG", "FOG_DENSITY", 1.0f);
  shared->m_dwFogColor = settings.Color("FOG", "FOG_COLOR", {255, 212, 221, 238});

  shared->m_fViewNear = settings.Float("CAMERA", "VIEW_NEAR_DISTANCE", 1.0f);
  shared->m_fViewFar = settings.Float("CAMERA", "VIEW_FAR_DISTANCE", 20000.0f);
  shared->m_fViewNearScreen = settings.Float("CAMERA", "VIEW_NEAR_DISTANCE_SCREEN", -1000.0f);
  shared->m_fViewFarScreen = settings.Float("CAMERA", "VIEW_FAR_DISTANCE_SCREEN", 1000.0f);
  shared->m_fViewDegField = settings.Float("CAMERA", "VIEW_DEG_FIELD", 45.0f);

  // Lights are numbered from 1 in the settings but from 0 in the record, so the LIGHT_1 keys fill
  // m_tabLight[0].
  CopyLight(settings, 1, {VECTOR3D(-5000.0f, 0.0f, -2000.0f), 12.0f}, &shared->m_tabLight[0]);
  CopyLight(settings, 2, {VECTOR3D(-10000.0f, 8000.0f, -10000.0f), 1.0f},
            &shared->m_tabLight[1]);
  settings.Switch("LIGHT", "LIGHTING_ENABLE", true, &shared->m_bLightingEnableSetting,
                  &shared->m_bLightingEnable);
  shared->m_dwClearColor = settings.Color("LIGHT", "COLOR_CLEAR", {0, 150, 150, 150});
  shared->m_dwAmbientColor = settings.Color("LIGHT", "AMBIENT_COLOR", {0, 127, 127, 127});
  settings.Switch("LIGHT", "SPECULAR_ENABLE", true, &shared->m_bSpecularEnableSetting,
                  &shared->m_bSpecularEnable);
  settings.Switch("LIGHT", "ALPHA_ENABLE", true, &shared->m_bAlphaEnableSetting,
                  &shared->m_bAlphaEnable);

  shared->m_bWireframeEnable = settings.Bool("WIREFRAME", "RENDER_WIREFRAME_ENABLE", false);
  shared->m_dwWireframeColor = settings.Color("WIREFRAME", "WIREFRAME_COLOR", {0, 0, 150, 0});
  shared->m_bTextEnable = settings.Bool("TEXT", "TEXT_ENABLE", false);
  shared->m_dwTextColor = settings.Color("TEXT", "COLOR_TEXT", {0, 0, 255, 255});

  shared->m_dwGammaInitial = settings.Long("GAMMA_CORRECTION", "GAMMA_INITIAL", 128);
  shared->m_dwGammaCorrectRed = settings.Long("GAMMA_CORRECTION", "GAMMA_CORRECT_RED", 0);
  shared->m_dwGammaCorrectGreen = settings.Long("GAMMA_CORRECTION", "GAMMA_CORRECT_GREEN", 0);
  shared->m_dwGammaCorrectBlue = settings.Long("GAMMA_CORRECTION", "GAMMA_CORRECT_BLUE", 0);
  shared->m_fPointSpriteMinSize = settings.Float("POINT_SPRITE", "MIN_SIZE", 0.0f);
  shared->m_fPointSpriteMaxSize = settings.Float("POINT_SPRITE", "MAX_SIZE", 100.0f);
  settings.Switch("STENCIL_SHADOW", "STENCIL_SHADOW", true,
                  &shared->m_bStencilShadowEnableSetting, &shared->m_bStencilShadowEnable);
}

void Uninstall(const PFT_API& triple, void* object) {
  if (triple.m_pfnUninstallApi) triple.m_pfnUninstallApi(object);
}

}  // namespace

// The steps depend on each other: triples are selected before they are installed, the helpers
// exist before the matrices are set, and the back-ends are loaded before the scene starts. The
// first negative result ends the call, leaving whatever was already installed in the members,
// where Unload finds it.
int32_t CWorld::Load(void* surface, uint16_t width, uint16_t height, uint8_t colorDepth,
                     bool fullscreen, ORIENTATION orientation, bool desktop, uint32_t deviceId,
                     const char*) {
  // Without a record nothing can load: a failure code, so that callers testing < 0 stop.
  if (!m_pSharedInfos) return RESULT_FAILED;
  SHARED_INFOS* const shared = m_pSharedInfos;
  eTRACE(shared->m_szTraceFile, TRACE_LEVEL, "# %u x %u : %u %s\n", unsigned{width},
         unsigned{height}, unsigned{colorDepth}, fullscreen ? "fullscreen" : "windowed");
  SelectTriples(deviceId);
  shared->m_wWidth = width;
  shared->m_wHeight = height;
  shared->m_bColorDepth = RENDER_COLOR_DEPTH;
  shared->m_bFullScreen = fullscreen ? 1 : 0;
  shared->m_eOrientation = orientation;
  shared->m_bDesktop = desktop ? 1 : 0;
  shared->m_pScreen = surface;

  int32_t result = InstallRenderer();
  if (result >= 0) result = InstallOptionalBackEnds();
  if (result >= 0) result = CreateHelpers();
  if (result < 0) return result;

  m_pMaths3D->_MATRIX3DIdentity(&shared->m_matProjection);
  m_pMaths3D->_MATRIX3DIdentity(&shared->m_matCamera);
  // The view starts as a copy of the camera matrix because the inversion works in place and must
  // leave m_matCamera as it is.
  shared->m_matView = shared->m_matCamera;
  m_pMaths3D->_MATRIX3DInverse(&shared->m_matView);

  result = LoadBackEnds(surface);
  if (result < 0) return result;
  // The settings reach the record only after the back-ends have loaded, so a back-end's Load
  // cannot count on them. They must be there before InitScene, which starts fog, lights and
  // camera.
  CopyEngineSettings(CSettingsCopy(shared->m_pEngineParameters), shared);
  shared->m_bZWriteEnableSetting = 1;
  shared->m_bZWriteEnable = 1;
  result = InitScene();
  if (result < 0) return result;
  INIT_RANDOM_INTERNAL(shared, 0);
  return RESULT_OK;
}

// Ids of several kinds can be combined with OR: 0x03010010 selects both OpenGL ES and the system
// audio. Comparing with the full id matters, since the kind bit 0x01000000 alone must not select a
// renderer. A kind that is not matched keeps its current triple, which is empty after construction
// or Unload.
void CWorld::SelectTriples(uint32_t deviceId) {
  if ((deviceId & DEVICE_ID_OPENGLES) == DEVICE_ID_OPENGLES)
    m_pftRenderer = m_pftEngine.m_tabRenderer[PFT_RENDERER_OPENGLES];
  if ((deviceId & DEVICE_ID_OS_AUDIO) == DEVICE_ID_OS_AUDIO)
    m_pftAudio = m_pftEngine.m_tabAudio[PFT_DEFAULT_AUDIO];
  if ((deviceId & DEVICE_ID_OS_INPUT) == DEVICE_ID_OS_INPUT)
    m_pftInput = m_pftEngine.m_tabInput[PFT_DEFAULT_INPUT];
  if ((deviceId & DEVICE_ID_OS_NETWORK) == DEVICE_ID_OS_NETWORK)
    m_pftNetwork = m_pftEngine.m_tabNetwork[PFT_DEFAULT_NETWORK];
}

// The renderer is mandatory, so an incomplete triple fails the load. Its description goes into row
// 0 of m_tabDevice before the object is created.
int32_t CWorld::InstallRenderer() {
  if (!IsComplete(m_pftRenderer)) return RESULT_FAILED;
  const int32_t result = m_pftRenderer.m_pfnGetInfos(&m_pSharedInfos->m_tabDevice[0]);
  if (result < 0) return result;
  // The install function returns void*, so it must have converted from a C3DEngineApi*; a pointer
  // to another base or to the derived class could give a wrong address here.
  m_p3DEngine = static_cast<C3DEngineApi*>(m_pftRenderer.m_pfnInstallApi());
  return m_p3DEngine ? RESULT_OK : RESULT_FAILED;
}

int32_t CWorld::InstallOptionalBackEnds() {
  BACK_END_SLOT slots[OPTIONAL_BACK_ENDS];
  OptionalBackEnds(slots);
  for (const BACK_END_SLOT& slot : slots) {
    // A back-end that is not registered or not selected is no error. Once its triple is complete,
    // though, a failure in describing or creating it fails the whole load.
    if (!IsComplete(*slot.m_pTriple)) continue;
    ENUM_DEVICE* const device = &m_pSharedInfos->m_tabDevice[slot.m_dwDevice];
    const int32_t result = slot.m_pTriple->m_pfnGetInfos(device);
    if (result < 0) return result;
    *slot.m_ppObject = static_cast<CBackEndApi*>(slot.m_pTriple->m_pfnInstallApi());
    if (!*slot.m_ppObject) return RESULT_FAILED;
  }
  return RESULT_OK;
}

// The maths object and the timer survive Unload, so a second Load reuses them.
int32_t CWorld::CreateHelpers() {
  if (!m_pMaths3D) m_pMaths3D = new (std::nothrow) CMaths3D();
  if (!m_pMaths3D) return RESULT_FAILED;
  // The record only borrows the maths object; the world's destructor deletes it.
  m_pSharedInfos->m_pMaths3D = m_pMaths3D;
  if (!m_pTimerFactor) m_pTimerFactor = new (std::nothrow) CTimerFactor();
  if (!m_pTimerFactor) return RESULT_FAILED;
  const int32_t result = m_pTimerFactor->Load(m_pSharedInfos);
  if (result < 0) return result;
  // The timer is entered in the record only after its own Load has succeeded.
  m_pSharedInfos->m_pTimerFactor = m_pTimerFactor;
  return RESULT_OK;
}

// The engine loads first, then audio, input and network in slot order. Objects that were not
// installed are skipped, and all of them receive the same record and surface.
int32_t CWorld::LoadBackEnds(void* surface) {
  int32_t result = m_p3DEngine->Load(m_pSharedInfos, surface);
  if (result < 0) return result;
  BACK_END_SLOT slots[OPTIONAL_BACK_ENDS];
  OptionalBackEnds(slots);
  for (const BACK_END_SLOT& slot : slots) {
    if (!*slot.m_ppObject) continue;
    result = (*slot.m_ppObject)->Load(m_pSharedInfos, surface);
    if (result < 0) return result;
  }
  return RESULT_OK;
}

int32_t CWorld::InitScene() {
  int32_t result = m_p3DEngine->FogingInit();
  if (result < 0) return result;
  result = m_p3DEngine->LightingInit(LIGHTS_ALL);
  if (result < 0) return result;
  CCameraApi* const camera = Camera();
  // A missing camera is an error here, whereas the frame steps and ResetDevice simply go on
  // without one.
  if (!camera) return RESULT_FAILED;
  const CSettingsCopy settings(m_pSharedInfos->m_pEngineParameters);
  // This switch is read straight from the settings and is not kept in the record; it defaults to
  // off. The gamma values themselves were copied earlier by CopyEngineSettings.
  if (settings.Bool("GAMMA_CORRECTION", "GAMMA_CORRECTION_ENABLE", false)) camera->InitGamma();
  camera->InitViewMatrix();
  camera->InitOrientation(m_pSharedInfos->m_eOrientation);
  return RESULT_OK;
}

// Every object is tested before use, so this also cleans up after a Load that stopped halfway, and
// a second call finds no back-end left to release.
int32_t CWorld::Unload() {
  if (m_pTimerFactor) m_pTimerFactor->Unload();
  if (m_p3DEngine) {
    m_p3DEngine->Unload();
    // The object goes back to the triple that created it, after its own Unload. The cast from
    // C3DEngineApi* mirrors the one in InstallRenderer, so the uninstall function gets back the
    // same address.
    Uninstall(m_pftRenderer, static_cast<void*>(m_p3DEngine));
    m_p3DEngine = nullptr;
  }
  BACK_END_SLOT slots[OPTIONAL_BACK_ENDS];
  OptionalBackEnds(slots);
  for (const BACK_END_SLOT& slot : slots) {
    if (!*slot.m_ppObject) continue;
    (*slot.m_ppObject)->Unload();
    Uninstall(*slot.m_pTriple, static_cast<void*>(*slot.m_ppObject));
    *slot.m_ppObject = nullptr;
  }
  // The triples can be emptied only now, as the uninstall functions above come from them. The
  // registration table is emptied too, so it must be filled again through GetpftEngine before
  // another Load, which otherwise finds no renderer.
  m_pftEngine = PFT_ENGINE();
  m_pftRenderer = PFT_API();
  m_pftAudio = PFT_API();
  m_pftInput = PFT_API();
  m_pftNetwork = PFT_API();
  // A package is opened only together with a lookup, so without one there is nothing to close. The
  // lookup stays set, but only SetParameters opens the file again.
  if (m_pSharedInfos && m_pSharedInfos->m_pfnGetResPacker) ClosePackage();
  return RESULT_OK;
}

int32_t CWorld::FrameMove() {
  CCameraApi* const camera = Camera();
  if (camera) camera->FrameMove();
  return RESULT_OK;
}

// Draws nothing itself. A derived class overrides it to draw between BeginScene and EndScene;
// BeginSceneOneStep ignores the result, so a failure here does not stop the frame.
int32_t CWorld::Render() { return RESULT_OK; }

int32_t CWorld::FrameMoveOneStep() {
  if (!m_pSharedInfos) return RESULT_FAILED;
  // The counters restart with every frame, before anything is drawn, so that totals do not carry
  // over.
  m_pSharedInfos->m_dwNbVertices = 0;
  m_pSharedInfos->m_dwNbIndices = 0;
  m_pSharedInfos->m_dwNbPrimitives = 0;
  // The timer advances before FrameMove, so movement in a derived class runs after this frame's
  // time step.
  if (m_pTimerFactor) m_pTimerFactor->OneStep();
  return FrameMove() < 0 ? RESULT_FAILED : RESULT_OK;
}

int32_t CWorld::BeginSceneOneStep() {
  // Without an engine, or when the scene cannot begin, nothing is drawn and RenderOneStep does not
  // call EndScene.
  if (!m_p3DEngine || m_p3DEngine->BeginScene() < 0) return RESULT_FAILED;
  CCameraApi* const camera = Camera();
  if (camera) camera->RenderNormal();
  Render();
  return RESULT_OK;
}

// The input one-shots are cleared even when the frame cannot be shown, so that a release
// is never handled twice.
int32_t CWorld::EndSceneOneStep() {
  const bool shown = m_p3DEngine && m_p3DEngine->EndScene() >= 0;
  ClearFrameInput();
  return shown ? RESULT_OK : RESULT_FAILED;
}

int32_t CWorld::RenderOneStep() {
  if (FrameMoveOneStep() < 0 || BeginSceneOneStep() < 0) {
    // This path skips EndSceneOneStep, which normally clears the one-shots, so they are cleared
    // here. A key or release that arrived before a failed frame is therefore dropped, not kept for
    // the next one.
    ClearFrameInput();
    return RESULT_FAILED;
  }
  return EndSceneOneStep();
}

// Only the per-frame events are reset. m_bTouchDown and the touch position stay, so a finger held
// down remains down across frames until a mouse-up message arrives.
void CWorld::ClearFrameInput() {
  if (!m_pSharedInfos) return;
  m_pSharedInfos->m_bFrameKey = 0;
  memset(m_pSharedInfos->m_tabFrameKeys, 0, sizeof(m_pSharedInfos->m_tabFrameKeys));
  memset(m_pSharedInfos->m_bTouchReleased, 0, sizeof(m_pSharedInfos->m_bTouchReleased));
}

void CWorld::ResetDevice(uint16_t width, uint16_t height) {
  if (!m_pSharedInfos) return;
  // InitProjMatrix takes no size, so the new one has to be in the record before the call.
  // IncomingOSMessage also uses this height to turn landscape touches.
  m_pSharedInfos->m_wWidth = width;
  m_pSharedInfos->m_wHeight = height;
  CCameraApi* const camera = Camera();
  if (camera) camera->InitProjMatrix();
}

// Null before an engine is installed and after Unload, so callers must test the result.
CCameraApi* CWorld::Camera() const { return m_p3DEngine ? m_p3DEngine->GetCameraApi() : nullptr; }

// The slots point at the members themselves, so writing through m_ppObject sets or clears
// m_pAudio, m_pInput or m_pNetwork. Device rows start at 1 because row 0 belongs to the renderer.
// Installing, loading and unloading all follow this order.
void CWorld::OptionalBackEnds(BACK_END_SLOT (&slots)[OPTIONAL_BACK_ENDS]) {
  slots[0] = {&m_pftAudio, &m_pAudio, 1};
  slots[1] = {&m_pftInput, &m_pInput, 2};
  slots[2] = {&m_pftNetwork, &m_pNetwork, 3};
}
