// Frames must not allocate: every operator new of the process and every call of the C allocator
// from our own code are counted while frames run.

#include <gtest/gtest.h>

#include <vector>

#include "engine3d/ProceduralModels.h"
#include "tests/engine3d/gles/GlesFixture.h"
#include "tests/support/AllocationCounter.h"

namespace {

using FrameAllocationTest = GlesTest;

TEST_F(FrameAllocationTest, FramesDrawingTexturedQuadsAllocateNothing) {
  C3DTexture* const texture = Engine()->CreateTexture(TEXTURE_SHARED, 0x52);
  // Four texels of four bytes each fill the 16 bytes that a 2 x 2 upload at 32 bits needs.
  const uint8_t pixels[16] = {255, 0, 0, 128, 0, 255, 0, 128, 0, 0, 255, 128, 255, 255, 255, 128};
  ASSERT_EQ(texture->MakeTextureFromRaw(2, 2, 32, pixels, 0, "quad.raw"), RESULT_OK);
  std::vector<C3DObject*> quads;
  for (int q = 0; q < 20; q++) {
    // Each quad is 40 pixels square and overlaps the one before it; the last, q = 19, spans (190,
    // 380) to (230, 420), still inside the 320 x 480 screen.
    quads.push_back(MakeQuad(GAME_WORD, q * 10.0f, q * 20.0f, q * 10.0f + 40, q * 20.0f + 40));
    quads.back()->SetTexture(texture, SUBOBJ_ALL, 0);
  }
  m_world.m_render = [&] {
    for (C3DObject* quad : quads) quad->Render(SUBOBJ_ALL);
  };
  ASSERT_EQ(m_world.RenderOneStep(), RESULT_OK);  // the first frame may warm up caches

  // Results are OR-ed together and checked after the count, which keeps the test's own assertions
  // out of the counted region.
  int32_t results = 0;
  const size_t allocations = CountAllocations([&] {
    for (int frame = 0; frame < 10; frame++) results |= m_world.RenderOneStep();
  });
  EXPECT_EQ(results, RESULT_OK);
  EXPECT_EQ(allocations, 0u);

  // The callback holds a reference to the local quads, while m_world is a fixture member that
  // outlives this body, so it is dropped before they go.
  m_world.m_render = nullptr;
  MakeCurrent();
  for (C3DObject* quad : quads) Engine()->Delete3DObject(quad);
  Engine()->DeleteTexture(texture);
}

TEST_F(FrameAllocationTest, FramesCastingStencilShadowsAllocateNothingOnceTheBuffersHaveGrown) {
  MODEL_SPHERE ball = {1.0f, 12, 0xFFFFFFFF, 0};
  C3DObject* const caster = Engine()->Create3DObject(OBJECT_NORMAL, 0);
  ASSERT_EQ(caster->ConstructFromModel(MODEL_TYPE_SPHERE, &ball), RESULT_OK);
  caster->m_matWorld.m[14] = 10.0f;
  C3DStencilShadow* const shadow = Engine()->CreateStencilShadow(1, 0x80000000);
  const VECTOR3D high(1e6f, 1e6f, 1e6f), low(-1e6f, -1e6f, -1e6f);
  shadow->AddObject(0, caster, &caster->m_matWorld, high, low);
  Shared()->m_tabLight[0].m_vPosition = VECTOR3D(-0.3f, 0.2f, -1.0f);
  float x = 0.0f;
  m_world.m_render = [&] {
    // The warm-up frames move the caster from x = 0.01 to 0.10 and the counted ones on to 0.20, so
    // no counted frame repeats an earlier position.
    caster->m_matWorld.m[12] = x += 0.01f;
    caster->Render(SUBOBJ_ALL);
    shadow->FrameMove(0);
    shadow->Render(0);
  };
  // The first frames grow the buffers, and Mesa compiles its drawing variants over a few.
  for (int frame = 0; frame < 10; frame++) ASSERT_EQ(m_world.RenderOneStep(), RESULT_OK);

  int32_t results = 0;
  const size_t allocations = CountAllocations([&] {
    for (int frame = 0; frame < 10; frame++) results |= m_world.RenderOneStep();
  });
  EXPECT_EQ(results, RESULT_OK);
  EXPECT_EQ(allocations, 0u);
  // Without side vertices the shadow would have had no volume to build, and a count of zero would
  // prove nothing.
  EXPECT_GT(shadow->m_pObjects[0].m_dwNumSideVertices, 0u);

  m_world.m_render = nullptr;
  Engine()->DeleteStencilShadow(shadow);
  Engine()->Delete3DObject(caster);
}

}  // namespace
