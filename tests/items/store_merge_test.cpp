// This run's own changes applied to the list another program left in the file:
// additions appended, changes and deletions made to the item they were made
// to, found by name, aisle and which of its like it was, and whatever cannot
// be told apart or does not fit handed back as a conflict.

#include "items/store_merge.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/case_label.h"
#include "support/item_builders.h"

namespace basket {
namespace {

using testing::Item;
using Kind = StoreConflict::Kind;

// An item of this run's list: where it was loaded (0: added here).
ItemRec Here(std::string_view name, std::int16_t aisle, int origin) {
  ItemRec item = Item(name, aisle);
  item.Origin = origin;
  return item;
}

// The list as loaded: each item at its position.
std::vector<ItemRec> Loaded(std::vector<ItemRec> items) {
  for (std::size_t i = 0; i < items.size(); ++i) items[i].Origin = static_cast<int>(i + 1);
  return items;
}

std::vector<ItemRec> Numbered(int count, std::string_view stem) {
  std::vector<ItemRec> items;
  for (int i = 1; i <= count; ++i) items.push_back(Item(std::string(stem) + std::to_string(i), 1));
  return items;
}

std::vector<ItemRec> Plus(std::vector<ItemRec> items, const ItemRec& more) {
  items.push_back(more);
  return items;
}

struct MergeCase {
  std::string label;
  std::vector<ItemRec> loaded;
  std::vector<ItemRec> here;
  std::vector<ItemRec> file;
  MergeChoices choices;
  std::vector<ItemRec> merged;   // when there is no conflict
  std::vector<Kind> conflicts;
  friend void PrintTo(const MergeCase& each, std::ostream* out) { *out << each.label; }
};

class StoreMergeTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(StoreMergeTest, AppliesThisRunsChangesToTheFilesList) {
  const MergeCase& c = GetParam();
  const MergeOutcome outcome = MergeChanges(Loaded(c.loaded), c.here, c.file, c.choices);
  std::vector<Kind> conflicts;
  for (const StoreConflict& conflict : outcome.conflicts) conflicts.push_back(conflict.kind);
  EXPECT_EQ(conflicts, c.conflicts);
  EXPECT_EQ(outcome.items, c.merged);
}

const std::vector<ItemRec> kShop = {Item("Milk", 3), Item("Bread", 1)};

INSTANTIATE_TEST_SUITE_P(
    Cases, StoreMergeTest,
    ::testing::Values(
        MergeCase{"NothingChangedHereTakesTheFileAsItIs", kShop, {Here("Milk", 3, 1), Here("Bread", 1, 2)},
                  {Item("Milk", 3), Item("Bread", 1), Item("Tea", 2)}, {},
                  {Item("Milk", 3), Item("Bread", 1), Item("Tea", 2)}, {}},
        MergeCase{"BothAdditionsStayTheirsFirst",
                  kShop,
                  {Here("Milk", 3, 1), Here("Bread", 1, 2), Here("AlphaA", 1, 0)},
                  {Item("Milk", 3), Item("Bread", 1), Item("BetaB", 2)},
                  {},
                  {Item("Milk", 3), Item("Bread", 1), Item("BetaB", 2), Item("AlphaA", 1)},
                  {}},
        MergeCase{"AChangeFollowsItsItemWhereverTheFileMovedIt",
                  kShop,
                  {Here("Milk", 3, 1), Here("Rye bread", 2, 2)},
                  {Item("Tea", 5), Item("Bread", 1), Item("Milk", 3)},
                  {},
                  {Item("Tea", 5), Item("Rye bread", 2), Item("Milk", 3)},
                  {}},
        MergeCase{"ADeletionTakesItsItemOut", kShop, {Here("Bread", 1, 2)},
                  {Item("Milk", 3), Item("Bread", 1), Item("Tea", 2)}, {}, {Item("Bread", 1), Item("Tea", 2)}, {}},
        MergeCase{"DeletedOnBothSidesIsNoConflict", kShop, {Here("Bread", 1, 2)}, {Item("Bread", 1)}, {},
                  {Item("Bread", 1)}, {}},
        MergeCase{"NamesAreComparedTrimmed", {Item("Milk           ", 3)}, {Here("Milk", 3, 1)}, {Item("Milk", 3)},
                  {}, {Item("Milk", 3)}, {}},
        // Two items of one name and aisle: this run deletes the second; the
        // file, which holds both still, loses that one, not the first.
        MergeCase{"TheSecondOfTwoLikeItemsDeletedHere",
                  {Item("Milk", 3), Item("Eggs", 2), Item("Milk", 3)},
                  {Here("Milk", 3, 1), Here("Eggs", 2, 2)},
                  {Item("Milk", 3), Item("Eggs", 2), Item("Milk", 3), Item("Tea", 1)},
                  {},
                  {Item("Milk", 3), Item("Eggs", 2), Item("Tea", 1)},
                  {}},
        MergeCase{"TheSecondOfTwoEqualNamesDeletedHereTheFirstChangedThere",
                  {Item("Milk", 3), Item("Eggs", 2), Item("Milk", 5)},
                  {Here("Milk", 3, 1), Here("Eggs", 2, 2)},
                  {Item("Milk", 4), Item("Eggs", 2), Item("Milk", 5)},
                  {},
                  {Item("Milk", 4), Item("Eggs", 2)},
                  {}},
        MergeCase{"ChangedOnBothSidesIsAConflict", kShop, {Here("Milk", 3, 1), Here("White bread", 4, 2)},
                  {Item("Milk", 3), Item("Rye bread", 2)}, {}, {}, {Kind::kChangedHereGoneThere}},
        MergeCase{"ChangedHereDeletedThereIsAConflict", kShop, {Here("Milk", 3, 1), Here("White bread", 4, 2)},
                  {Item("Milk", 3)}, {}, {}, {Kind::kChangedHereGoneThere}},
        MergeCase{"AConflictingChangeKeptIsAdded",
                  kShop,
                  {Here("Milk", 3, 1), Here("White bread", 4, 2)},
                  {Item("Milk", 3), Item("Rye bread", 2)},
                  MergeChoices{{{2, true}}, false},
                  {Item("Milk", 3), Item("Rye bread", 2), Item("White bread", 4)},
                  {}},
        MergeCase{"AConflictingChangeLeftLeavesTheFile", kShop, {Here("Milk", 3, 1), Here("White bread", 4, 2)},
                  {Item("Milk", 3), Item("Rye bread", 2)}, MergeChoices{{{2, false}}, false},
                  {Item("Milk", 3), Item("Rye bread", 2)}, {}},
        // The file holds fewer of two like items than were loaded: which one
        // this run deleted cannot be told apart from the one that went there.
        MergeCase{"ADeletionAmongFewerLikeItemsIsAConflict", {Item("Milk", 3), Item("Milk", 3)}, {Here("Milk", 3, 1)},
                  {Item("Milk", 3), Item("Tea", 1)}, {}, {}, {Kind::kDeletedHereUnclear}},
        MergeCase{"ADeletionAmongFewerLikeItemsKeptTakesOneOfThem", {Item("Milk", 3), Item("Milk", 3)},
                  {Here("Milk", 3, 1)}, {Item("Milk", 3), Item("Tea", 1)}, MergeChoices{{{2, true}}, false},
                  {Item("Tea", 1)}, {}},
        MergeCase{"PastTheCapacityIsAConflict", {Item("Milk", 3)}, {Here("Milk", 3, 1), Here("Jam", 2, 0)},
                  Numbered(MaxItems, "Item "), {}, {}, {Kind::kOverCapacity}},
        MergeCase{"TheAdditionsPastTheCapacityDroppedWhenTheUserSaysSo",
                  {Item("Milk", 3)},
                  {Here("Milk", 3, 1), Here("Jam", 2, 0), Here("Tea", 4, 0)},
                  Numbered(MaxItems - 1, "Item "),
                  MergeChoices{{}, true},
                  Plus(Numbered(MaxItems - 1, "Item "), Item("Jam", 2)),
                  {}}),
    testing::CaseLabel());

TEST(StoreMergeSummaryTest, CountsWhatThisRunsChangesCameTo) {
  const MergeOutcome outcome =
      MergeChanges(Loaded({Item("Milk", 3), Item("Bread", 1), Item("Eggs", 2)}),
                   {Here("Skimmed milk", 3, 1), Here("Eggs", 2, 3), Here("Jam", 5, 0), Here("Tea", 4, 0)},
                   {Item("Milk", 3), Item("Bread", 1), Item("Eggs", 2), Item("Soap", 9)}, {});
  EXPECT_EQ(outcome.applied.added, 2);
  EXPECT_EQ(outcome.applied.changed, 1);
  EXPECT_EQ(outcome.applied.deleted, 1);
}

TEST(StoreMergeSummaryTest, AConflictSaysWhatWasLoadedWhatThisRunMadeOfItAndHowManyLikeItRemain) {
  const MergeOutcome outcome = MergeChanges(Loaded({Item("Milk", 3), Item("Milk", 3), Item("Milk", 3)}),
                                            {Here("Oat milk", 5, 2), Here("Milk", 3, 3)}, {Item("Milk", 3)}, {});
  ASSERT_EQ(outcome.conflicts.size(), 2u);
  const StoreConflict& changed = outcome.conflicts[1];
  EXPECT_EQ(changed.kind, Kind::kChangedHereGoneThere);
  EXPECT_EQ(changed.origin, 2);
  EXPECT_EQ(changed.loaded, Item("Milk", 3));
  EXPECT_EQ(changed.here, Item("Oat milk", 5));
  EXPECT_EQ(changed.loadedAlike, 3);
  EXPECT_EQ(changed.fileAlike, 1);
  EXPECT_EQ(outcome.conflicts[0].kind, Kind::kDeletedHereUnclear);
  EXPECT_EQ(outcome.conflicts[0].origin, 1);
  EXPECT_TRUE(outcome.items.empty()) << "nothing is merged while a conflict waits";
}

}  // namespace
}  // namespace basket
