#pragma once
// A world on the OpenGL ES renderer at 320 x 480 on headless Mesa, with the embedded engine
// settings, for the benchmarks of a frame.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine3d/ScreenBuffer.h"
#include "foundation/CUtilsParametersStatic.h"
#include "foundation/CWorld.h"

// What the loaded world uses and must outlive it: its settings and its screen buffer.
struct BENCH_RENDERER {
  std::unique_ptr<CUtilsParametersStatic> m_settings;
  std::unique_ptr<CScreenBuffer> m_screen;
};

// Loads world on the renderer; the context stays current from the load, so that a scene can be
// built right after. False when a step fails.
bool LoadBenchWorld(CWorld* world, BENCH_RENDERER* renderer);

// Times the world's frames (RenderOneStep); a frame that fails ends the run with an error.
void RunWorldFrames(benchmark::State& state, CWorld* world);
