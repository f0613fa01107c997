#pragma once
// A test base that holds the back-end without graphics in a world, with a maths object and a
// trace log of its own, as the engine, font and message-box tests need.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/CMaths3D.h"
#include "foundation/CWorld.h"
#include "tests/support/FakeEngine.h"
#include "tests/support/TempDir.h"

// A world that holds an engine it did not install.
class HostWorld : public CWorld {
 public:
  void Hold(C3DEngineApi* engine) { m_p3DEngine = engine; }
  ~HostWorld() override { m_p3DEngine = nullptr; }
};

// The screen size is stored before the engine loads.
class FakeEngineTest : public ::testing::Test {
 protected:
  explicit FakeEngineTest(uint16_t width = 0, uint16_t height = 0) {
    m_pShared = m_world.GetSharedInfos();
    m_pShared->m_pMaths3D = &m_maths;
    m_pShared->m_wWidth = width;
    m_pShared->m_wHeight = height;
    strncpy(m_pShared->m_szTraceFile, m_dir.File("log.txt").c_str(), MAX_PATH_LENGTH - 1);
    m_world.Hold(&m_engine);
    m_engine.Load(m_pShared, nullptr);
  }
  ~FakeEngineTest() override { m_engine.Unload(); }

  std::string TraceLog() const {
    std::ifstream in(m_dir.File("log.txt"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  TempDir m_dir;
  CMaths3D m_maths;
  HostWorld m_world;
  FakeEngine m_engine;
  SHARED_INFOS* m_pShared = nullptr;
};
