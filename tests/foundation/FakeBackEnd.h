#pragma once
// A renderer back-end that records every call the world makes into one call list, with
// results that a test can make fail, and a world that can lose its shared record.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/CBackEndApi.h"
#include "foundation/CWorld.h"
#include "foundation/Types.h"

namespace fake {

// Everything the fakes do lands here; tests reset it through Recorder::Reset.
struct Recorder {
  std::vector<std::string> calls;
  std::map<std::string, int32_t> results;  // result of a call by name; 0 when absent
  bool installReturnsNull = false;
  SHARED_INFOS* loadedWith = nullptr;      // record handed to the engine's Load
  void* loadedOn = nullptr;                // surface handed to the engine's Load
  bool mathsReadyAtLoad = false;           // maths object and timer published before Load

  static Recorder& Get() {
    static Recorder recorder;
    return recorder;
  }
  static void Reset() { Get() = Recorder(); }

  int32_t Call(const std::string& name) {
    calls.push_back(name);
    const auto found = results.find(name);
    return found == results.end() ? RESULT_OK : found->second;
  }
};

class Camera : public CCameraApi {
 public:
  int32_t FrameMove() override { return Recorder::Get().Call("Camera::FrameMove"); }
  int32_t RenderNormal() override { return Recorder::Get().Call("Camera::RenderNormal"); }
  int32_t InitGamma() override { return Recorder::Get().Call("Camera::InitGamma"); }
  int32_t InitViewMatrix() override { return Recorder::Get().Call("Camera::InitViewMatrix"); }
  int32_t InitProjMatrix() override { return Recorder::Get().Call("Camera::InitProjMatrix"); }
  int32_t InitOrientation(ORIENTATION orientation) override {
    return Recorder::Get().Call("Camera::InitOrientation(" + std::to_string(orientation) + ")");
  }
};

class Engine : public C3DEngineApi {
 public:
  int32_t Load(SHARED_INFOS* sharedInfos, void* surface) override {
    Recorder& recorder = Recorder::Get();
    recorder.loadedWith = sharedInfos;
    recorder.loadedOn = surface;
    recorder.mathsReadyAtLoad = sharedInfos && sharedInfos->m_pMaths3D &&
                                sharedInfos->m_pTimerFactor;
    return recorder.Call("Engine::Load");
  }
  int32_t Unload() override { return Recorder::Get().Call("Engine::Unload"); }
  int32_t LightingInit(uint32_t count) override {
    char name[40];
    snprintf(name, sizeof(name), "Engine::LightingInit(%08X)", count);
    return Recorder::Get().Call(name);
  }
  int32_t FogingInit() override { return Recorder::Get().Call("Engine::FogingInit"); }
  int32_t BeginScene() override { return Recorder::Get().Call("Engine::BeginScene"); }
  int32_t EndScene() override { return Recorder::Get().Call("Engine::EndScene"); }
  CCameraApi* GetCameraApi() override { return &m_camera; }

 private:
  Camera m_camera;
};

// An optional back-end (audio, input or network); one kind is enough for the world's paths.
class AudioBackEnd : public CBackEndApi {
 public:
  int32_t Load(SHARED_INFOS*, void*) override { return Recorder::Get().Call("Audio::Load"); }
  int32_t Unload() override { return Recorder::Get().Call("Audio::Unload"); }
};

inline int32_t GetInfos(ENUM_DEVICE* device) {
  snprintf(device->m_szName, sizeof(device->m_szName), "%s", "OpenGLES 1.1");
  snprintf(device->m_szBuild, sizeof(device->m_szBuild), "%s", "Jan  1 2020 00:00:00");
  device->m_dwVersion = 0x10000;
  device->m_dwID = DEVICE_ID_OPENGLES;
  return Recorder::Get().Call("GetInfos");
}

inline void* Install() {
  Recorder::Get().Call("Install");
  if (Recorder::Get().installReturnsNull) return nullptr;
  return static_cast<void*>(static_cast<C3DEngineApi*>(new Engine()));
}

inline void Uninstall(void* api) {
  Recorder::Get().Call("Uninstall");
  delete static_cast<C3DEngineApi*>(api);
}

inline int32_t AudioGetInfos(ENUM_DEVICE* device) {
  snprintf(device->m_szName, sizeof(device->m_szName), "%s", "Default OS Audio");
  device->m_dwID = DEVICE_ID_OS_AUDIO;
  return Recorder::Get().Call("Audio::GetInfos");
}

inline void* AudioInstall() {
  Recorder::Get().Call("Audio::Install");
  return static_cast<void*>(static_cast<CBackEndApi*>(new AudioBackEnd()));
}

inline void AudioUninstall(void* api) {
  Recorder::Get().Call("Audio::Uninstall");
  delete static_cast<CBackEndApi*>(api);
}

inline PFT_API RendererTriple() { return {GetInfos, Install, Uninstall}; }
inline PFT_API AudioTriple() { return {AudioGetInfos, AudioInstall, AudioUninstall}; }

// A world whose game layer records its steps and can fail its FrameMove.
class World : public CWorld {
 public:
  int32_t FrameMove() override {
    CWorld::FrameMove();
    return Recorder::Get().Call("World::FrameMove");
  }
  int32_t Render() override { return Recorder::Get().Call("World::Render"); }

  // The state a failed allocation of the record leaves.
  void DropSharedInfos() {
    delete m_pSharedInfos;
    m_pSharedInfos = nullptr;
  }
  CMaths3D* Maths() const { return m_pMaths3D; }
  CTimerFactor* Timer() const { return m_pTimerFactor; }
};

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline bool IsAllZero(const void* data, size_t size) {
  const unsigned char* const bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i)
    if (bytes[i] != 0) return false;
  return true;
}

}  // namespace fake
