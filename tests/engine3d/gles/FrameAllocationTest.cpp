// Frames must not allocate: every operator new of the process is counted while frames run.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "tests/engine3d/gles/GlesFixture.h"

namespace {

bool g_bCounting = false;
size_t g_allocations = 0;

}  // namespace

// The replacements pair malloc with free, which the compiler cannot see through.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t size) {
  if (g_bCounting) g_allocations++;
  if (void* const p = malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  if (g_bCounting) g_allocations++;
  return malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }

#pragma GCC diagnostic pop

namespace {

using FrameAllocationTest = GlesTest;

TEST_F(FrameAllocationTest, FramesDrawingTexturedQuadsAllocateNothing) {
  C3DTexture* const texture = Engine()->CreateTexture(TEXTURE_SHARED, 0x52);
  const uint8_t pixels[16] = {255, 0, 0, 128, 0, 255, 0, 128, 0, 0, 255, 128, 255, 255, 255, 128};
  ASSERT_EQ(texture->MakeTextureFromRaw(2, 2, 32, pixels, 0, "quad.raw"), RESULT_OK);
  std::vector<C3DObject*> quads;
  for (int q = 0; q < 20; q++) {
    quads.push_back(MakeQuad(kGameWord, q * 10.0f, q * 20.0f, q * 10.0f + 40, q * 20.0f + 40));
    quads.back()->SetTexture(texture, SUBOBJ_ALL, 0);
  }
  m_world.m_render = [&] {
    for (C3DObject* quad : quads) quad->Render(SUBOBJ_ALL);
  };
  ASSERT_EQ(m_world.RenderOneStep(), RESULT_OK);  // the first frame may warm up caches

  g_allocations = 0;
  g_bCounting = true;
  int32_t results = 0;
  for (int frame = 0; frame < 10; frame++) results |= m_world.RenderOneStep();
  g_bCounting = false;
  EXPECT_EQ(results, RESULT_OK);
  EXPECT_EQ(g_allocations, 0u);

  m_world.m_render = nullptr;
  MakeCurrent();
  for (C3DObject* quad : quads) Engine()->Delete3DObject(quad);
  Engine()->DeleteTexture(texture);
}

}  // namespace
