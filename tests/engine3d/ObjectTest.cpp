/*
 * Exercises an engine object through fake back-end classes: its creation, mesh layout, texture
 * slots and teardown. InitConstruct sizes the sub-object, material, texture and index tables, so
 * it has to succeed before records or textures are stored. Texture ownership is checked by
 * counting holders, where the creator counts as one and every filled slot as one more. Unload and
 * a repeated InitConstruct must give those slot references back, and the last tests follow what is
 * left when either of them fails.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "tests/support/AddressSpace.h"
#include "tests/support/FakeEngineTest.h"

namespace {

constexpr uint32_t SCREEN = OBJECT_SCREEN | OBJECT_INDEX_16;
constexpr uint32_t FORMAT = 0x52;

class ObjectTest : public FakeEngineTest {
 protected:
  // The cast exposes the fake's public state, which the tests compare directly; it relies on the
  // fake engine creating FakeObject instances.
  FakeObject* NewObject(uint32_t flags = SCREEN) {
    return static_cast<FakeObject*>(m_engine.Create3DObject(flags, 0xC09));
  }
  // The caller becomes one holder of the texture, so holder counts in the tests start at 1 before
  // any slot is filled.
  C3DTexture* NewTexture(const char* name) {
    return m_engine.LoadTextureFromFile(TEXTURE_SHARED, FORMAT, name);
  }
};

TEST_F(ObjectTest, LoadedObjectDrawsWithItsIdentityWorldMatrix) {
  FakeObject* const object = NewObject();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->m_pSharedInfos, m_pShared);
  EXPECT_EQ(object->m_pMatrix, &object->m_matWorld);
  EXPECT_TRUE(m_maths._MATRIX3DIsIdentity(&object->m_matWorld));
  EXPECT_STREQ(object->m_szName, "");
  EXPECT_EQ(object->m_dwTFactor, 0xFFFFFFFFu);
  EXPECT_EQ(object->GetIndexCurrent(), nullptr);
  // A matrix other than the object's own, so that SetDefaultMatrix has a pointer to put back.
  MATRIX3D elsewhere;
  object->m_pMatrix = &elsewhere;
  object->SetDefaultMatrix();
  EXPECT_EQ(object->m_pMatrix, &object->m_matWorld);
  // One byte is repeated in all four channels: 0x80 becomes 0x80808080.
  object->SetTFactor(0x80);
  EXPECT_EQ(object->m_dwTFactor, 0x80808080u);
}

TEST_F(ObjectTest, ScreenQuadIsBuiltThroughTheConstructionProtocol) {
  FakeObject* const quad = NewObject();
  ASSERT_EQ(quad->InitConstruct(1, 4, 4), RESULT_OK);
  // The tables must already have their size here; indices and records are then written between
  // BeginConstruct and EndConstruct.
  quad->BeginConstruct();
  quad->SetIndexIncrementaly();
  // Four strip indices give 4 - 2 = 2 triangles. Passing SUBOBJ_ALL as the id makes the record
  // take its own sub-object number, 0 here.
  quad->SetSubObjParsingEx(0, 0, 4, 0, 4, 2, PRIMITIVE_TRIANGLE_STRIP, CULL_CW, SUBOBJ_ALL);
  quad->EndConstruct(true);

  EXPECT_EQ(static_cast<FakeIndex*>(quad->GetIndexCurrent())->m_indices,
            (std::vector<uint32_t>{0, 1, 2, 3}));
  EXPECT_EQ(quad->GetIndexBuffer(), quad->GetIndexCurrent()->GetIndexBuffer());
  EXPECT_EQ(quad->GetIndex(3), 3u);
  ATTRIBUT record;
  quad->GetSubObjParsing(0, &record);
  EXPECT_EQ(record.m_dwId, 0u);
  EXPECT_EQ(record.m_dwVertexStart, 0u);
  EXPECT_EQ(record.m_dwNumVertex, 4u);
  EXPECT_EQ(record.m_dwIndexStart, 0u);
  EXPECT_EQ(record.m_dwNumIndex, 4u);
  EXPECT_EQ(record.m_dwNumPrimitive, 2u);
  EXPECT_EQ(record.m_dwPrimitiveType, PRIMITIVE_TRIANGLE_STRIP);
  EXPECT_EQ(record.m_dwCullMode, CULL_CW);
  EXPECT_EQ(quad->m_dwNumVertex, 4u);
  EXPECT_EQ(quad->m_dwNumSubObj, 1u);
}

TEST_F(ObjectTest, SubObjectRecordsKeepEveryMember) {
  FakeObject* const object = NewObject();
  ASSERT_EQ(object->InitConstruct(6, 30, 60), RESULT_OK);
  object->SetSubObjParsingEx(3, 10, 11, 12, 13, 14, PRIMITIVE_TRIANGLE_FAN, CULL_CCW, SUBOBJ_ALL);
  object->SetSubObjParsingEx(4, 1, 2, 3, 4, 5, PRIMITIVE_LINE_LIST, CULL_NONE, 5);
  // Members follow the order id, vertex start and count, index start and count, primitive count,
  // type, cull mode. The id 2 differs from slot 5 on purpose, to show that a whole record is
  // copied unchanged.
  ATTRIBUT source = {2, 20, 21, 22, 23, 24, PRIMITIVE_POINT_LIST, CULL_CW};
  object->SetSubObjParsing(5, &source);

  uint32_t v[8];
  object->GetSubObjParsingEx(3, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]);
  EXPECT_EQ(std::vector<uint32_t>(v, v + 8), (std::vector<uint32_t>{10, 11, 12, 13, 14, 2, 2, 3}));
  ATTRIBUT out;
  object->GetSubObjParsing(4, &out);
  EXPECT_EQ(out.m_dwId, 5u) << "a given id is kept: the fifth draw uses record 5";
  object->GetSubObjParsing(5, &out);
  EXPECT_EQ(0, memcmp(&out, &source, sizeof(out)));

  // Null outputs are skipped, so only entries 1 and 6 may lose the filler value 7.
  uint32_t untouched[8] = {7, 7, 7, 7, 7, 7, 7, 7};
  object->GetSubObjParsingEx(3, nullptr, &untouched[1], nullptr, nullptr, nullptr, nullptr,
                             &untouched[6], nullptr);
  EXPECT_EQ(std::vector<uint32_t>(untouched, untouched + 8),
            (std::vector<uint32_t>{7, 11, 7, 7, 7, 7, 2, 7}));
}

TEST_F(ObjectTest, TypeAndCullModeLoopsCoverTheCountGiven) {
  FakeObject* const object = NewObject();
  ASSERT_EQ(object->InitConstruct(4, 8, 8), RESULT_OK);
  // Later calls overwrite the front of earlier ones: all four become line strips, then the first
  // two become triangle lists. The cull loop stops after three, leaving sub-object 3 at its
  // initial CULL_NONE.
  object->SetPrimitiveType(PRIMITIVE_LINE_STRIP, SUBOBJ_ALL);
  object->SetPrimitiveType(PRIMITIVE_TRIANGLE_LIST, 2);
  object->SetCullMode(CULL_CCW, 3);
  const uint32_t types[] = {PRIMITIVE_TRIANGLE_LIST, PRIMITIVE_TRIANGLE_LIST, PRIMITIVE_LINE_STRIP,
                            PRIMITIVE_LINE_STRIP};
  const uint32_t culls[] = {CULL_CCW, CULL_CCW, CULL_CCW, CULL_NONE};
  for (uint32_t s = 0; s < 4; s++) {
    EXPECT_EQ(object->GetOnePrimitiveType(s), types[s]) << s;
    EXPECT_EQ(object->GetOneCullMode(s), culls[s]) << s;
  }
}

TEST_F(ObjectTest, InitConstructSizesTablesAndWidensIndicesForLargeMeshes) {
  const struct {
    uint32_t vertices;
    uint32_t flags;
  } cases[] = {{0xFFFF, SCREEN}, {0x10000, OBJECT_SCREEN | OBJECT_INDEX_32}, {4, SCREEN}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vertices);
    FakeObject* const object = NewObject();
    ASSERT_EQ(object->InitConstruct(3, c.vertices, 6), RESULT_OK);
    EXPECT_EQ(object->m_dwFlags, c.flags);
    for (uint32_t slot = 0; slot < 12; slot++) EXPECT_EQ(object->m_ppTextures[slot], nullptr);
    for (uint32_t s = 0; s < 3; s++) {
      const MATERIAL& m = object->m_pMaterials[s];
      const float expected[4][4] = {{1, 1, 1, 0}, {1, 1, 1, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}};
      EXPECT_EQ(0, memcmp(m.m_tabColor, expected, sizeof(expected)));
      EXPECT_EQ(m.m_fPower, 20.0f);
    }
    m_engine.Delete3DObject(object);
  }
}

TEST_F(ObjectTest, EverySlotHoldsOneReference) {
  C3DTexture* const felt = NewTexture("felt.png");
  C3DTexture* const chip = NewTexture("chip.png");
  FakeObject* const object = NewObject();
  ASSERT_EQ(object->InitConstruct(2, 8, 8), RESULT_OK);

  ASSERT_EQ(object->StoreTexture(0, 0, felt), RESULT_OK);
  ASSERT_EQ(object->StoreTexture(1, 0, felt), RESULT_OK);
  ASSERT_EQ(object->StoreTexture(1, 3, chip), RESULT_OK);
  EXPECT_EQ(m_engine.HoldersOf(felt), 3u);  // the creator and two slots
  // The table is flat: a slot lies at sub-object * TEXTURE_STAGES + stage.
  EXPECT_EQ(object->m_ppTextures[1 * TEXTURE_STAGES + 3], chip);

  ASSERT_EQ(object->StoreTexture(1, 0, chip), RESULT_OK);  // overwriting releases the old one
  ASSERT_EQ(object->StoreTexture(1, 0, chip), RESULT_OK);  // storing it again changes nothing
  // Felt is left with its creator and slot (0, 0); chip has its creator and both slots of
  // sub-object 1.
  EXPECT_EQ(m_engine.HoldersOf(felt), 2u);
  EXPECT_EQ(m_engine.HoldersOf(chip), 3u);
  ASSERT_EQ(object->StoreTexture(1, 3, nullptr), RESULT_OK);
  EXPECT_EQ(m_engine.HoldersOf(chip), 2u);

  m_engine.DeleteTexture(felt);  // the creators let go; the slots keep them loaded
  m_engine.DeleteTexture(chip);
  EXPECT_EQ(m_engine.Count("texture unloaded"), 0u);
  EXPECT_EQ(object->Unload(), RESULT_OK);
  EXPECT_EQ(m_engine.Count("texture destroyed"), 2u);
  EXPECT_EQ(object->m_ppTextures, nullptr);
  EXPECT_EQ(object->GetIndexCurrent(), nullptr);
  EXPECT_EQ(object->m_dwNumSubObj, 2u) << "the counts stay";
  m_engine.Delete3DObject(object);
}

TEST_F(ObjectTest, StoringRefusesSlotsAndTexturesItCannotAccount) {
  FakeObject* const object = NewObject();
  C3DTexture* const felt = NewTexture("felt.png");
  EXPECT_EQ(object->StoreTexture(0, 0, felt), RESULT_FAILED) << "no table before InitConstruct";
  ASSERT_EQ(object->InitConstruct(2, 8, 8), RESULT_OK);
  // Sub-object 2 and stage TEXTURE_STAGES are each one past the last valid number.
  EXPECT_EQ(object->StoreTexture(2, 0, felt), RESULT_FAILED);
  EXPECT_EQ(object->StoreTexture(0, TEXTURE_STAGES, felt), RESULT_FAILED);
  // Built directly rather than loaded by the engine, so the engine has no holder count for it.
  FakeTexture stranger(&m_engine.m_log, false);
  EXPECT_EQ(object->StoreTexture(0, 0, &stranger), RESULT_FAILED);
  EXPECT_EQ(object->m_ppTextures[0], nullptr);
  EXPECT_EQ(m_engine.HoldersOf(felt), 1u);
}

TEST_F(ObjectTest, RebuildingReleasesTheOldSlots) {
  C3DTexture* const felt = NewTexture("felt.png");
  FakeObject* const object = NewObject();
  ASSERT_EQ(object->InitConstruct(3, 12, 12), RESULT_OK);
  for (uint32_t s = 0; s < 3; s++) object->StoreTexture(s, 1, felt);
  EXPECT_EQ(m_engine.HoldersOf(felt), 4u);
  // The second build releases the three old slots, taking felt from 4 holders to its creator
  // alone.
  ASSERT_EQ(object->InitConstruct(1, 4, 4), RESULT_OK);
  EXPECT_EQ(m_engine.HoldersOf(felt), 1u);
  EXPECT_EQ(object->m_ppTextures[1], nullptr);
  EXPECT_EQ(object->m_dwNumSubObj, 1u);
}

TEST_F(ObjectTest, UnloadStopsWhenTheIndexBufferCannotUnload) {
  C3DTexture* const felt = NewTexture("felt.png");
  FakeObject* const object = NewObject();
  // Set before InitConstruct, because the index buffer that will refuse to unload is created
  // there.
  object->m_bIndexFailsUnload = true;
  ASSERT_EQ(object->InitConstruct(1, 4, 4), RESULT_OK);
  object->StoreTexture(0, 0, felt);
  EXPECT_EQ(object->Unload(), RESULT_FAILED);
  // The index buffer is unloaded before any texture is released, so a refusal leaves the slots and
  // their references intact and the call can be repeated.
  EXPECT_NE(object->GetIndexCurrent(), nullptr);
  EXPECT_EQ(object->m_ppTextures[0], felt);
  EXPECT_EQ(m_engine.HoldersOf(felt), 2u);
  static_cast<FakeIndex*>(object->GetIndexCurrent())->m_bFailUnload = false;
  EXPECT_EQ(m_engine.Delete3DObject(object), RESULT_OK);
  EXPECT_EQ(m_engine.HoldersOf(felt), 1u);
}

TEST_F(ObjectTest, AFailedRebuildLeavesTheObjectEmpty) {
  C3DTexture* const felt = NewTexture("felt.png");
  FakeObject* const object = NewObject();
  ASSERT_EQ(object->InitConstruct(2, 8, 8), RESULT_OK);
  object->StoreTexture(1, 2, felt);
  // In a child whose address space cannot grow by the tables of 0x80000000 sub-objects.
  auto rebuildInLimitedSpace = [&] {
    LimitAddressSpace(size_t{256} << 20);
    // InitConstruct must run first in this chain, since the other operands inspect what it left.
    // The 0x10000 vertices would call for 32-bit indices, so the flags also show that a failed
    // build leaves no widening behind.
    const bool empty = object->InitConstruct(0x80000000u, 0x10000, 8) == RESULT_FAILED &&
                       object->m_dwNumSubObj == 0 && object->m_dwNumVertex == 0 &&
                       object->m_dwFlags == SCREEN && object->m_ppTextures == nullptr &&
                       object->m_pMaterials == nullptr && object->m_pIndex == nullptr &&
                       object->GetIndexCurrent() == nullptr && m_engine.HoldersOf(felt) == 1;
    fprintf(stderr, empty ? "empty\n" : "half built\n");
    // Ends the child at once, without destructors or exit handlers; the parent checks both this
    // code and the text on stderr.
    _exit(empty ? 0 : 1);
  };
  EXPECT_EXIT(rebuildInLimitedSpace(), testing::ExitedWithCode(0), "empty");
}

}  // namespace
