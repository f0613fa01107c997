// The corners the OBJ reader has made into vertices, found again by position and texture
// coordinate.

#include <gtest/gtest.h>

#include "engine3d/CCornerTable.h"

namespace {

TEST(CornerTableTest, EveryCornerKeepsItsVertexAsTheTableGrows) {
  // Each position with two texture coordinates: the second ones, thousands of them, go to the
  // hash table, which grows several times on the way.
  constexpr uint32_t POSITIONS = 5000;
  CCornerTable corners(POSITIONS);
  uint32_t vertex = 0;
  for (uint32_t p = 1; p <= POSITIONS; p++) {
    for (const uint32_t texture : {0u, p}) {
      ASSERT_EQ(corners.Find(p, texture, 0), CCornerTable::NOT_FOUND) << p;
      ASSERT_TRUE(corners.Store(p, texture, 0, vertex++)) << p;
    }
  }
  for (uint32_t p = 1; p <= POSITIONS; p++) {
    EXPECT_EQ(corners.Find(p, 0, 0), 2 * p - 2) << p;
    EXPECT_EQ(corners.Find(p, p, 0), 2 * p - 1) << p;
    EXPECT_EQ(corners.Find(p, p + 1, 0), CCornerTable::NOT_FOUND) << p;
    EXPECT_EQ(corners.Find(p, p, 2 * p), CCornerTable::NOT_FOUND) << "made before the group, " << p;
  }
}

}  // namespace
