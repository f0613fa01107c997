/*
 * Checks the linked lists CFIFOList and CFIFOListRecycle, first against a std::list model and then
 * in fixed cases. RunAgainstModel applies each random operation to both sides and compares
 * entries, cursor and links after every step. Probe derives from the list under test to read its
 * nodes without calling its methods, so looking never moves the cursor. The fixed cases spell out
 * the cursor and holder count rules that the random runs cover in bulk.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <list>
#include <random>
#include <vector>

#include "engine3d/CFIFOList.h"
#include "engine3d/CFIFOListRecycle.h"

namespace {

// Entry of the reference model; counts and marks are only kept for the recycle list.
struct ModelEntry {
  void* data;
  bool recycled;
  uint32_t count;
  bool operator==(const ModelEntry& o) const {
    return data == o.data && recycled == o.recycled && count == o.count;
  }
};

// Exposes the nodes of a list and checks its links.
template <typename List>
class Probe : public List {
 public:
  // Also true when List is CFIFOListRecycle itself, as is_base_of counts a class as its own base.
  static constexpr bool RECYCLE = std::is_base_of<CFIFOListRecycle, List>::value;

  std::vector<ModelEntry> Contents() const {
    std::vector<ModelEntry> out;
    for (FIFO_NODE* n = this->m_pHead; n; n = n->m_pNext) {
      ModelEntry e{n->m_pData, false, 0};
      if (RECYCLE) {
        // The cast compiles for both lists but runs only for the recycle list, whose nodes carry
        // the mark and the count.
        const auto* r = static_cast<const FIFO_NODE_RECYCLE*>(n);
        e.recycled = r->m_bRecycled != 0;
        e.count = r->m_dwRecycleCount;
      }
      out.push_back(e);
    }
    return out;
  }
  FIFO_NODE* Cursor() const { return this->m_pCurrent; }

  // Head and tail agree with the chain, and the recorded predecessor is the cursor's.
  void ExpectLinked() const {
    // Trails one node behind n, so it is the expected predecessor inside the loop and the expected
    // tail after it. On an empty list it stays null, and so must the tail.
    FIFO_NODE* last = nullptr;
    // A null cursor is valid and has no predecessor to check.
    bool cursorFound = this->m_pCurrent == nullptr;
    for (FIFO_NODE* n = this->m_pHead; n; n = n->m_pNext) {
      if (n == this->m_pCurrent) {
        cursorFound = true;
        EXPECT_EQ(this->m_pPrevious, last) << "predecessor of the cursor";
      }
      last = n;
    }
    EXPECT_EQ(this->m_pTail, last);
    EXPECT_TRUE(cursorFound) << "cursor outside the list";
  }
};

using PlainProbe = Probe<CFIFOList>;
using RecycleProbe = Probe<CFIFOListRecycle>;

// Only the addresses matter: eight distinct pointers to store.
int g_values[8];
void* Value(int k) { return &g_values[k]; }

// Runs a seeded random sequence of operations on a list and on a std::list model side by side.
template <typename List>
void RunAgainstModel(uint32_t seed, int steps) {
  constexpr bool RECYCLE = Probe<List>::RECYCLE;
  Probe<List> list;
  std::list<ModelEntry> model;
  // The end iterator stands for the list's null cursor.
  auto cursor = model.end();
  std::mt19937 rng(seed);
  // A plain remainder of mt19937 output, whose sequence the standard fixes, so a reported seed and
  // step can be replayed anywhere.
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
  auto data = [&](std::list<ModelEntry>::iterator it) {
    return it == model.end() ? nullptr : it->data;
  };
  auto find = [&](void* p) {
    auto it = model.begin();
    while (it != model.end() && it->data != p) ++it;
    return it;
  };

  for (int step = 0; step < steps; step++) {
    const int op = pick(RECYCLE ? 14 : 7);
    // With only eight values duplicates are common, which tests that deleting by value takes the
    // first match.
    void* const p = Value(pick(8));
    const bool flag = pick(2) == 1;
    SCOPED_TRACE(testing::Message() << "seed " << seed << " step " << step << " op " << op);
    switch (op) {
      case 0:
        EXPECT_TRUE(list.AddFirst(p));
        // An add moves the cursor to the new entry. The recycle list starts it with one holder,
        // while the plain list has no count and the probe reports 0.
        cursor = model.insert(model.begin(), ModelEntry{p, false, RECYCLE ? 1u : 0u});
        break;
      case 1:
        EXPECT_TRUE(list.AddLast(p));
        cursor = model.insert(model.end(), ModelEntry{p, false, RECYCLE ? 1u : 0u});
        break;
      case 2:
        cursor = model.begin();
        EXPECT_EQ(list.GetFirst(), data(cursor));
        break;
      case 3:
        if (cursor != model.end()) ++cursor;
        EXPECT_EQ(list.GetNext(), data(cursor));
        break;
      // Two labels double the odds of a delete, so that removals keep up with the adds.
      case 4:
      case 5:
        if (cursor != model.end()) cursor = model.erase(cursor);
        // The qualified call picks the plain form, which removes the node whatever its holder
        // count.
        EXPECT_EQ(list.CFIFOList::DeleteAndGetNext(), data(cursor));
        break;
      case 6: {
        auto it = find(p);
        const bool found = it != model.end();
        // A hit leaves the cursor on the entry after the removed one, a miss leaves it null.
        cursor = found ? model.erase(it) : model.end();
        EXPECT_EQ(list.CFIFOList::Delete(p), found);
        break;
      }
    }
    // These calls exist only on the recycle list, so the block must not be compiled for the plain
    // one.
    if constexpr (RECYCLE) {
      switch (op) {
        case 7:
        case 8: {
          const bool first = op == 7;
          EXPECT_TRUE(first ? list.AddFirst(p, flag) : list.AddLast(p, flag));
          cursor = model.insert(first ? model.begin() : model.end(), ModelEntry{p, flag, 1});
          break;
        }
        case 9:
          if (cursor != model.end()) cursor->count++;
          list.IncRecycleCount();
          break;
        case 10:
          EXPECT_EQ(list.GetRecycleCount(), cursor == model.end() ? 0u : cursor->count);
          EXPECT_EQ(list.IsRecycled(), cursor != model.end() && cursor->recycled);
          break;
        case 11:
        case 12:
          if (cursor != model.end()) {
            // The holder is released first, and the entry goes if it was the last or the delete is
            // forced. Either way the cursor moves on: an unforced delete at count 2 leaves 1 and
            // steps to the next entry.
            if (--cursor->count == 0 || flag) {
              cursor = model.erase(cursor);
            } else {
              ++cursor;
            }
          }
          EXPECT_EQ(list.DeleteAndGetNext(flag), data(cursor));
          break;
        case 13: {
          auto it = find(p);
          bool gone = false;
          cursor = model.end();
          if (it != model.end()) {
            gone = --it->count == 0 || flag;
            // Unlike DeleteAndGetNext, a kept entry keeps the cursor. The result is false both for
            // a kept entry and for a value not found.
            cursor = gone ? model.erase(it) : it;
          }
          EXPECT_EQ(list.Delete(p, flag), gone);
          break;
        }
      }
    }
    ASSERT_EQ(list.Contents(), std::vector<ModelEntry>(model.begin(), model.end()));
    ASSERT_EQ(list.Cursor() ? list.Cursor()->m_pData : nullptr, data(cursor));
    list.ExpectLinked();
    // EXPECT failures do not stop the run by themselves. Leaving at the first bad step keeps later
    // steps from burying the cause.
    if (testing::Test::HasFailure()) return;
  }
  while (list.GetFirst()) list.CFIFOList::DeleteAndGetNext();
}

}  // namespace

TEST(ListsTest, PlainListFollowsModelOverRandomSequences) {
  for (uint32_t seed = 1; seed <= 40; seed++) RunAgainstModel<CFIFOList>(seed, 400);
}

TEST(ListsTest, RecycleListFollowsModelOverRandomSequences) {
  for (uint32_t seed = 1; seed <= 40; seed++) RunAgainstModel<CFIFOListRecycle>(seed, 400);
}

TEST(ListsTest, DeleteRightAfterAnAddKeepsTheListLinked) {
  struct Case {
    const char* name;
    bool addFirst;
  } cases[] = {{"AddFirst", true}, {"AddLast", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlainProbe list;
    list.AddLast(Value(0));
    list.AddLast(Value(1));
    list.GetFirst();
    list.GetNext();  // cursor on the second node
    // The add moves the cursor from the second node to the new one, so the recorded predecessor
    // must change with it. A stale one would make the delete below relink the wrong node.
    c.addFirst ? list.AddFirst(Value(2)) : list.AddLast(Value(2));
    const void* next = list.DeleteAndGetNext();
    // A node added in front is followed by the old head, one added at the back by nothing.
    EXPECT_EQ(next, c.addFirst ? Value(0) : nullptr);
    std::vector<ModelEntry> expected = {{Value(0), false, 0}, {Value(1), false, 0}};
    EXPECT_EQ(list.Contents(), expected);
    list.ExpectLinked();
    EXPECT_TRUE(list.AddLast(Value(3)));  // the tail is still the real last node
    expected.push_back({Value(3), false, 0});
    EXPECT_EQ(list.Contents(), expected);
    while (list.GetFirst()) list.DeleteAndGetNext();
  }
}

TEST(ListsTest, DeletingHeadOnlyAndTailNodes) {
  PlainProbe list;
  EXPECT_EQ(list.GetFirst(), nullptr);
  EXPECT_EQ(list.Cursor(), nullptr);

  for (int k = 0; k < 3; k++) list.AddLast(Value(k));
  EXPECT_EQ(list.GetFirst(), Value(0));
  EXPECT_EQ(list.DeleteAndGetNext(), Value(1));  // head gone: the second node leads
  EXPECT_EQ(list.GetNext(), Value(2));
  EXPECT_EQ(list.DeleteAndGetNext(), nullptr);  // tail gone: the node before it is the tail
  list.ExpectLinked();
  EXPECT_EQ(list.Contents(), (std::vector<ModelEntry>{{Value(1), false, 0}}));

  EXPECT_FALSE(list.Delete(Value(5)));
  EXPECT_EQ(list.Contents().size(), 1u);
  // The failed Delete left the cursor null, so it has to be set again before deleting at it.
  EXPECT_EQ(list.GetFirst(), Value(1));
  EXPECT_EQ(list.DeleteAndGetNext(), nullptr);
  EXPECT_TRUE(list.Contents().empty());
  list.ExpectLinked();
  EXPECT_EQ(list.Cursor(), nullptr);
}

TEST(ListsTest, SharedEntryGoesWithItsLastHolderOrAtOnceWhenForced) {
  RecycleProbe list;
  // One holder from the add and two from the increments make three, so only the third unforced
  // Delete removes the entry.
  list.AddLast(Value(0), true);
  list.IncRecycleCount();
  list.IncRecycleCount();
  EXPECT_FALSE(list.Delete(Value(0), false));
  EXPECT_FALSE(list.Delete(Value(0), false));
  EXPECT_EQ(list.GetRecycleCount(), 1u);  // the cursor stays on the kept node
  EXPECT_TRUE(list.Delete(Value(0), false));
  EXPECT_TRUE(list.Contents().empty());

  list.AddLast(Value(1), true);
  list.IncRecycleCount();
  list.AddLast(Value(2), false);
  EXPECT_EQ(list.GetFirst(), Value(1));
  EXPECT_EQ(list.DeleteAndGetNext(false), Value(2));  // count 2 -> 1, node kept
  EXPECT_EQ(list.Contents(), (std::vector<ModelEntry>{{Value(1), true, 1}, {Value(2), false, 1}}));
  // The delete above moved the cursor to the second entry. Going back makes the increment raise
  // the first entry to 2, so that the forced delete has a shared entry to remove.
  list.GetFirst();
  list.IncRecycleCount();
  EXPECT_EQ(list.DeleteAndGetNext(true), Value(2));  // forced: gone whatever its count
  // The cursor is now on the second entry, which goes from one holder to two.
  list.IncRecycleCount();
  EXPECT_TRUE(list.CFIFOList::Delete(Value(2)));  // the plain form ignores the count
  EXPECT_TRUE(list.Contents().empty());
  list.ExpectLinked();
}

TEST(ListsTest, PlainAddsOnARecycleListMakeOneHolderEntries) {
  RecycleProbe list;
  // Called through the base class, the adds must still make entries with a count of 1, so that one
  // unforced Delete removes each.
  CFIFOList& base = list;
  base.AddFirst(Value(0));
  base.AddLast(Value(1));
  EXPECT_EQ(list.Contents(), (std::vector<ModelEntry>{{Value(0), false, 1}, {Value(1), false, 1}}));
  EXPECT_TRUE(list.Delete(Value(0), false));
  EXPECT_TRUE(list.Delete(Value(1), false));
}
