// A list without Origins read against the list as loaded: each item's place
// in it, found by the longest common subsequence, moves, and the pairs of a
// changed stretch; and where identical items leave it unclear.

#include "items/store_merge_alignment.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/case_label.h"
#include "support/item_builders.h"

namespace basket {
namespace {

using testing::Item;

// Runs a table of lists through AlignWithBase and compares each returned item's Origin, a
// one-based place in the base with 0 for none, and the flags that mark a base place as unclear.
// Two single tests cover the calls around it: TouchedPlaces, which turns a side that already has
// Origins into flags by base place, and AlignedByOrigin, which starts from the Origins given and
// clears those it cannot use.
struct AlignmentCase {
  std::string label;
  std::vector<ItemRec> base;
  std::vector<ItemRec> side;
  // One flag per base item; empty states no preference.
  std::vector<bool> preferKept;
  std::vector<int> origins;     // by side item
  std::vector<bool> unclear;    // by base item
  friend void PrintTo(const AlignmentCase& each, std::ostream* out) { *out << each.label; }
};

class AlignmentTest : public ::testing::TestWithParam<AlignmentCase> {};

TEST_P(AlignmentTest, FindsEachItemsPlaceInTheBase) {
  const AlignmentCase& c = GetParam();
  const AlignedSide aligned = AlignWithBase(c.base, c.side, c.preferKept);
  std::vector<int> origins;
  for (const ItemRec& item : aligned.items) origins.push_back(item.Origin);
  EXPECT_EQ(origins, c.origins);
  EXPECT_EQ(aligned.unclear, c.unclear);
  // Holds only while ItemRec equality leaves Origin out, since the same items have just come back
  // with Origins such as 1, 2, 3.
  EXPECT_EQ(aligned.items, c.side) << "the items themselves as they were";
}

const std::vector<ItemRec> kShop = {Item("Milk", 3), Item("Bread", 1), Item("Eggs", 2)};

// In SortedByAisle the side reads as base places 3, 5, 2, 1, 4: at most two of them rise in order,
// so the rest get their places as moves. Leftovers between two matched items pair off in order: of
// Rye bread and Jam the first gets Bread's place 2, the second 0. A preference does not outweigh a
// longer match: with the first Milk preferred, Bread then Milk still gives 2 and 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlignmentTest,
    ::testing::Values(
        AlignmentCase{"Unchanged", kShop, kShop, {}, {1, 2, 3}, {false, false, false}},
        AlignmentCase{"TrailingBlanksDoNotCount", kShop,
                      {Item("Milk           ", 3), Item("Bread          ", 1), Item("Eggs", 2)}, {}, {1, 2, 3},
                      {false, false, false}},
        AlignmentCase{"AChangedItemIsPairedWithItsPlace", kShop,
                      {Item("Milk", 3), Item("Rye bread", 2), Item("Eggs", 2)}, {}, {1, 2, 3}, {false, false, false}},
        AlignmentCase{"TwoNeighboursChangedArePairedInOrder", kShop,
                      {Item("Milk A", 4), Item("Rye bread", 2), Item("Eggs", 2)}, {}, {1, 2, 3}, {false, false, false}},
        AlignmentCase{"ADeletionLeavesItsPlace", kShop, {Item("Milk", 3), Item("Eggs", 2)}, {}, {1, 3},
                      {false, false, false}},
        AlignmentCase{"AnAdditionHasNoPlace", kShop, {Item("Tea", 5), Item("Milk", 3), Item("Bread", 1), Item("Eggs", 2)},
                      {}, {0, 1, 2, 3}, {false, false, false}},
        AlignmentCase{"MoreItemsInAStretchThanWereLoadedAreAdditions", kShop,
                      {Item("Milk", 3), Item("Rye bread", 2), Item("Jam", 7), Item("Eggs", 2)}, {}, {1, 2, 0, 3},
                      {false, false, false}},
        AlignmentCase{"AMoveKeepsItsPlace", kShop, {Item("Bread", 1), Item("Eggs", 2), Item("Milk", 3)}, {}, {2, 3, 1},
                      {false, false, false}},
        AlignmentCase{"SortedByAisle",
                      {Item("Tea", 5), Item("Milk", 3), Item("Bread", 1), Item("Jam", 7), Item("Eggs", 2)},
                      {Item("Bread", 1), Item("Eggs", 2), Item("Milk", 3), Item("Tea", 5), Item("Jam", 7)}, {},
                      {3, 5, 2, 1, 4}, {false, false, false, false, false}},
        // Of two identical items one went: the first is read as kept, unless
        // the second is the one to keep where it can.
        AlignmentCase{"OneOfTwoIdenticalGoneIsUnclear", {Item("Milk", 3), Item("Milk", 3)}, {Item("Milk", 3)}, {}, {1},
                      {true, true}},
        AlignmentCase{"OneOfTwoIdenticalGoneKeepsTheOnePreferred", {Item("Milk", 3), Item("Milk", 3)}, {Item("Milk", 3)},
                      {false, true}, {2}, {true, true}},
        AlignmentCase{"WhereThePlaceTellsWhichItIsClear", {Item("Milk", 3), Item("Bread", 1), Item("Milk", 3)},
                      {Item("Bread", 1), Item("Milk", 3)}, {true, false, false}, {2, 3}, {false, false, false}},
        AlignmentCase{"BothIdenticalKeptIsClear", {Item("Milk", 3), Item("Bread", 1), Item("Milk", 3)},
                      {Item("Milk", 3), Item("Milk", 3), Item("Bread", 1)}, {}, {1, 3, 2}, {false, false, false}},
        AlignmentCase{"BothIdenticalGoneIsClear", {Item("Milk", 3), Item("Milk", 3), Item("Bread", 1)},
                      {Item("Bread", 1)}, {}, {3}, {false, false, false}}),
    testing::CaseLabel());

// Place 1 is touched because its item has another name, place 2 because no item claims it;
// trailing blanks leave place 3 untouched. The added Bread does not stand in for the deleted one,
// as Origin decides and not the text.
TEST(AlignmentTest, TouchedPlacesAreTheChangedAndDeletedOnes) {
  ItemRec changed = Item("Skimmed", 3);
  changed.Origin = 1;
  ItemRec kept = Item("Eggs          ", 2);
  kept.Origin = 3;
  ItemRec added = Item("Bread", 1);  // like the deleted one, but added
  EXPECT_EQ(TouchedPlaces(kShop, {changed, kept, added}), (std::vector<bool>{true, true, false}));
}

// The first Milk takes place 1, so the second, claiming it too, gets 0; Tea claims place 9 of a
// base of three and gets 0 as well.
TEST(AlignmentTest, AnOriginThatNamesNoFreePlaceIsAnAddition) {
  std::vector<ItemRec> side = {Item("Milk", 3), Item("Milk", 3), Item("Tea", 5)};
  side[0].Origin = 1;
  side[1].Origin = 1;
  side[2].Origin = 9;
  std::vector<int> origins;
  for (const ItemRec& item : AlignedByOrigin(kShop, side).items) origins.push_back(item.Origin);
  EXPECT_EQ(origins, (std::vector<int>{1, 0, 0}));
}

}  // namespace
}  // namespace basket
