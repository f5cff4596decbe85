// The user's changes and another program's merged item by item: each side's
// change taken, additions kept, and what both sides did differently to one
// item, or what does not fit, handed back as a conflict with all three
// versions.

#include "items/store_merge.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/case_label.h"
#include "support/item_builders.h"

namespace basket {
namespace {

using testing::Item;
using PastCapacity = MergeChoices::PastCapacity;

// An item of the user's list: where it was loaded (0: added since).
ItemRec Here(std::string_view name, std::int16_t aisle, int origin) {
  ItemRec item = Item(name, aisle);
  item.Origin = origin;
  return item;
}

// Makes items named by the stem and a number from 1, all in aisle 1, for lists near the capacity.
// An origin other than 0 is the place of the first item and goes up by one for each: Numbered(250,
// "Old ", 2) gives places 2 to 251. With 0 every item keeps 0.
std::vector<ItemRec> Numbered(int count, std::string_view stem, int origin = 0) {
  std::vector<ItemRec> items;
  for (int i = 1; i <= count; ++i) {
    items.push_back(Here(std::string(stem) + std::to_string(i), 1, origin == 0 ? 0 : origin++));
  }
  return items;
}

// Takes the first list by value, so shared constants such as kShopHere stay as they are.
std::vector<ItemRec> Joined(std::vector<ItemRec> items, const std::vector<ItemRec>& more) {
  items.insert(items.end(), more.begin(), more.end());
  return items;
}

// An empty optional is a side without the item. An item always has a slash and its aisle behind
// the name, so none can be mistaken for "deleted".
std::string Shown(const std::optional<ItemRec>& item) {
  if (!item) return "deleted";
  std::string name(item->Name.view());
  // Cuts the padding, so that a name reads the same with or without trailing blanks. For a name of
  // blanks alone the search gives npos, and npos + 1 wraps to 0, which empties the string.
  name.erase(name.find_last_not_of(' ') + 1);
  return name + "/" + std::to_string(item->Aisle);
}

// A conflict in one line: "Milk/3: Milk B/4 | Milk A/3", with ", 1 of 2 gone"
// where which of several identical items was meant is unclear.
std::string Shown(const StoreConflict& conflict) {
  // This kind is about the whole list, not one item, so it is told by its counts and returns
  // before the three versions are looked at.
  if (conflict.kind == StoreConflict::Kind::kOverCapacity) {
    return std::to_string(conflict.total) + " items: keeping yours leaves out " +
           std::to_string(conflict.keepingYours.items.size()) + ", keeping the other's " +
           std::to_string(conflict.keepingOthers.items.size());
  }
  std::string shown = Shown(conflict.loaded) + ": " + Shown(conflict.yours) + " | " + Shown(conflict.others);
  // The added words set an unclear conflict apart from an ordinary one with the same three
  // versions.
  if (conflict.alike != 0) {
    shown += ", " + std::to_string(conflict.alikeGone) + " of " + std::to_string(conflict.alike) + " gone";
  }
  return shown;
}

// One merge as a table row: three lists, the answers already given, and what must come out. An
// answer is keyed by the item's one-based place in the loaded list, with true for the user's
// version: {2, true} settles Bread of kShop for the user. A row fills either merged or conflicts
// and leaves the other empty.
struct MergeCase {
  std::string label;
  std::vector<ItemRec> loaded;
  std::vector<ItemRec> here;
  std::vector<ItemRec> file;
  MergeChoices choices;
  std::vector<ItemRec> merged;  // when there is no conflict
  std::vector<std::string> conflicts;
  friend void PrintTo(const MergeCase& each, std::ostream* out) { *out << each.label; }
};

class StoreMergeTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(StoreMergeTest, MergesBothSidesChanges) {
  const MergeCase& c = GetParam();
  const MergeOutcome outcome = MergeChanges(c.loaded, c.here, c.file, c.choices);
  std::vector<std::string> conflicts;
  for (const StoreConflict& conflict : outcome.conflicts) conflicts.push_back(Shown(conflict));
  EXPECT_EQ(conflicts, c.conflicts);
  // Checked in conflict rows too, where merged is empty: a merge with open questions hands back no
  // items rather than a half-merged list.
  EXPECT_EQ(outcome.items, c.merged);
}

const std::vector<ItemRec> kShop = {Item("Milk", 3), Item("Bread", 1), Item("Eggs", 2)};
const std::vector<ItemRec> kShopHere = {Here("Milk", 3, 1), Here("Bread", 1, 2), Here("Eggs", 2, 3)};
// Bread stands between the two Milks, so an item's position beside it can tell them apart; the
// unclear rows load two Milks side by side.
const std::vector<ItemRec> kMilkTwice = {Item("Milk", 3), Item("Bread", 1), Item("Milk", 3)};

// A conflict needs two different results for the same place; a change or deletion on one side
// alone is simply taken. Place 1 as Milk B/4 here and Milk A/3 in the file is a question without
// an answer, Milk B with {1, true} and Milk A with {1, false}. An answer can also put back or take
// out: {2, true} returns Rye bread between Milk and Eggs when the file dropped Bread, and removes
// the file's Rye bread when the user dropped it.
INSTANTIATE_TEST_SUITE_P(
    Changes, StoreMergeTest,
    ::testing::Values(
        MergeCase{"ChangedThereOnlyIsTaken", kShop, kShopHere, {Item("Milk A", 3), Item("Bread", 1), Item("Eggs", 2)},
                  {}, {Item("Milk A", 3), Item("Bread", 1), Item("Eggs", 2)}, {}},
        MergeCase{"ChangedHereOnlyIsTaken", kShop, {Here("Milk B", 4, 1), Here("Bread", 1, 2), Here("Eggs", 2, 3)},
                  {Item("Milk", 3), Item("Bread", 1), Item("Eggs", 2), Item("Tea", 5)}, {},
                  {Item("Milk B", 4), Item("Bread", 1), Item("Eggs", 2), Item("Tea", 5)}, {}},
        MergeCase{"TheSameChangeOnBothSidesIsTakenOnce", kShop,
                  {Here("Milk B", 4, 1), Here("Bread", 1, 2), Here("Eggs", 2, 3)},
                  {Item("Milk B", 4), Item("Bread", 1), Item("Eggs", 2)}, {},
                  {Item("Milk B", 4), Item("Bread", 1), Item("Eggs", 2)}, {}},
        MergeCase{"DifferentChangesToOneItemConflict", kShop,
                  {Here("Milk B", 4, 1), Here("Bread", 1, 2), Here("Eggs", 2, 3)},
                  {Item("Milk A", 3), Item("Bread", 1), Item("Eggs", 2)}, {}, {}, {"Milk/3: Milk B/4 | Milk A/3"}},
        MergeCase{"KeepingYoursPutsItInTheOthersPlace", kShop,
                  {Here("Milk B", 4, 1), Here("Bread", 1, 2), Here("Eggs", 2, 3)},
                  {Item("Milk A", 3), Item("Bread", 1), Item("Eggs", 2)}, MergeChoices{{{1, true}}},
                  {Item("Milk B", 4), Item("Bread", 1), Item("Eggs", 2)}, {}},
        MergeCase{"KeepingTheOthersLeavesTheFile", kShop,
                  {Here("Milk B", 4, 1), Here("Bread", 1, 2), Here("Eggs", 2, 3), Here("Jam", 7, 0)},
                  {Item("Milk A", 3), Item("Bread", 1), Item("Eggs", 2)}, MergeChoices{{{1, false}}},
                  {Item("Milk A", 3), Item("Bread", 1), Item("Eggs", 2), Item("Jam", 7)}, {}},
        MergeCase{"ChangedHereDeletedThereConflicts", kShop,
                  {Here("Milk", 3, 1), Here("Rye bread", 2, 2), Here("Eggs", 2, 3)}, {Item("Milk", 3), Item("Eggs", 2)},
                  {}, {}, {"Bread/1: Rye bread/2 | deleted"}},
        MergeCase{"AChangeKeptOverADeletionGoesBackInItsPlace", kShop,
                  {Here("Milk", 3, 1), Here("Rye bread", 2, 2), Here("Eggs", 2, 3)},
                  {Item("Milk", 3), Item("Eggs", 2), Item("Tea", 5)}, MergeChoices{{{2, true}}},
                  {Item("Milk", 3), Item("Rye bread", 2), Item("Eggs", 2), Item("Tea", 5)}, {}},
        MergeCase{"TheFirstItemKeptOverADeletionGoesFirst", kShop,
                  {Here("Skimmed", 3, 1), Here("Bread", 1, 2), Here("Eggs", 2, 3)}, {Item("Bread", 1), Item("Eggs", 2)},
                  MergeChoices{{{1, true}}}, {Item("Skimmed", 3), Item("Bread", 1), Item("Eggs", 2)}, {}},
        MergeCase{"DeletedHereChangedThereConflicts", kShop, {Here("Milk", 3, 1), Here("Eggs", 2, 3)},
                  {Item("Milk", 3), Item("Rye bread", 2), Item("Eggs", 2)}, {}, {}, {"Bread/1: deleted | Rye bread/2"}},
        MergeCase{"ADeletionKeptOverAChangeTakesTheItemOut", kShop, {Here("Milk", 3, 1), Here("Eggs", 2, 3)},
                  {Item("Milk", 3), Item("Rye bread", 2), Item("Eggs", 2)}, MergeChoices{{{2, true}}},
                  {Item("Milk", 3), Item("Eggs", 2)}, {}},
        MergeCase{"DeletedOnBothSidesIsNoConflict", kShop, {Here("Milk", 3, 1), Here("Eggs", 2, 3)},
                  {Item("Milk", 3), Item("Eggs", 2)}, {}, {Item("Milk", 3), Item("Eggs", 2)}, {}},
        MergeCase{"DeletedHereOnlyIsTaken", kShop, {Here("Milk", 3, 1), Here("Eggs", 2, 3)},
                  {Item("Milk", 3), Item("Bread", 1), Item("Eggs", 2), Item("Tea", 5)}, {},
                  {Item("Milk", 3), Item("Eggs", 2), Item("Tea", 5)}, {}},
        MergeCase{"ChangesToNeighbouringItemsAreNoConflict", kShop,
                  {Here("Milk", 3, 1), Here("Rye bread", 2, 2), Here("Eggs", 2, 3)},
                  {Item("Milk A", 3), Item("Bread", 1), Item("Brown eggs", 2)}, {},
                  {Item("Milk A", 3), Item("Rye bread", 2), Item("Brown eggs", 2)}, {}},
        MergeCase{"NamesAreComparedTrimmed", {Item("Milk           ", 3)}, {Here("Milk", 3, 1)}, {Item("Milk", 3)}, {},
                  {Item("Milk", 3)}, {}}),
    testing::CaseLabel());

// The merged list follows the file's order, with the user's own additions behind it. An addition
// is a duplicate only of an addition on the other side: Tea added on both is kept once, where the
// file has it, but a second Milk of Origin 0 stays, since the file's Milk is the loaded one of
// place 1.
INSTANTIATE_TEST_SUITE_P(
    Additions, StoreMergeTest,
    ::testing::Values(
        MergeCase{"BothSidesAdditionsTheFilesFirst", kShop, Joined(kShopHere, {Here("Jam", 7, 0), Here("Honey", 7, 0)}),
                  {Item("Milk", 3), Item("Tea", 5), Item("Bread", 1), Item("Eggs", 2)}, {},
                  {Item("Milk", 3), Item("Tea", 5), Item("Bread", 1), Item("Eggs", 2), Item("Jam", 7), Item("Honey", 7)},
                  {}},
        MergeCase{"AnAdditionMadeOnBothSidesIsKeptOnce", kShop, Joined(kShopHere, {Here("Jam", 7, 0), Here("Tea", 5, 0)}),
                  Joined(kShop, {Item("Tea", 5)}), {},
                  {Item("Milk", 3), Item("Bread", 1), Item("Eggs", 2), Item("Tea", 5), Item("Jam", 7)}, {}},
        MergeCase{"AnAdditionLikeALoadedItemIsAnAddition", kShop, Joined(kShopHere, {Here("Milk", 3, 0)}), kShop, {},
                  Joined(kShop, {Item("Milk", 3)}), {}}),
    testing::CaseLabel());

// The file's order wins, and the user's changes find their items by place, not by position. Jam,
// loaded fourth, is last in the sorted file, so Honey of Origin 4 ends up last. The final row
// shows the limit: Milk moved to the end with aisle 4 equals no loaded item and is not in the
// stretch where place 1 went missing, so place 1 counts as deleted.
INSTANTIATE_TEST_SUITE_P(
    Moves, StoreMergeTest,
    ::testing::Values(
        // Milk deleted and added again at the end: moved; the change follows.
        MergeCase{"AChangeFollowsAnItemMovedThere", kShop,
                  {Here("Skimmed", 3, 1), Here("Bread", 1, 2), Here("Eggs", 2, 3)},
                  {Item("Bread", 1), Item("Eggs", 2), Item("Milk", 3)}, {},
                  {Item("Bread", 1), Item("Eggs", 2), Item("Skimmed", 3)}, {}},
        // Sorted by aisle, as an export, a spreadsheet and an import leave it.
        MergeCase{"TheListReorderedThereKeepsAChangeHere",
                  {Item("Tea", 5), Item("Milk", 3), Item("Bread", 1), Item("Jam", 7), Item("Eggs", 2)},
                  {Here("Tea", 5, 1), Here("Milk", 3, 2), Here("Bread", 1, 3), Here("Honey", 7, 4), Here("Eggs", 2, 5)},
                  {Item("Bread", 1), Item("Eggs", 2), Item("Milk", 3), Item("Tea", 5), Item("Jam", 7)}, {},
                  {Item("Bread", 1), Item("Eggs", 2), Item("Milk", 3), Item("Tea", 5), Item("Honey", 7)}, {}},
        MergeCase{"TheListReorderedThereKeepsADeletionHere",
                  {Item("Tea", 5), Item("Milk", 3), Item("Bread", 1), Item("Jam", 7), Item("Eggs", 2)},
                  {Here("Tea", 5, 1), Here("Bread", 1, 3), Here("Jam", 7, 4), Here("Eggs", 2, 5)},
                  {Item("Bread", 1), Item("Eggs", 2), Item("Milk", 3), Item("Tea", 5), Item("Jam", 7)}, {},
                  {Item("Bread", 1), Item("Eggs", 2), Item("Tea", 5), Item("Jam", 7)}, {}},
        // Moved and changed there: no longer found as moved, but as deleted.
        MergeCase{"AnItemMovedAndChangedThereIsDeletedThere", kShop,
                  {Here("Skimmed", 3, 1), Here("Bread", 1, 2), Here("Eggs", 2, 3)},
                  {Item("Bread", 1), Item("Eggs", 2), Item("Milk", 4)}, {}, {}, {"Milk/3: Skimmed/3 | deleted"}}),
    testing::CaseLabel());

// With two Milks side by side and one left in the file, the text cannot say which went. Where the
// user changed or deleted one, the file's Milk is read as that place and the merge asks. The
// answer settles place 1, while the file's deletion falls on place 2: {1, true} leaves no Milk
// after a user's deletion and Skimmed alone after a change, and {1, false} leaves the file's one
// Milk.
INSTANTIATE_TEST_SUITE_P(
    IdenticalItems, StoreMergeTest,
    ::testing::Values(
        // The file holds both still: the second one goes, not the first.
        MergeCase{"TheSecondOfTwoDeletedHere", kMilkTwice, {Here("Milk", 3, 1), Here("Bread", 1, 2)},
                  Joined(kMilkTwice, {Item("Tea", 5)}), {}, {Item("Milk", 3), Item("Bread", 1), Item("Tea", 5)}, {}},
        MergeCase{"OneOfTwoDeletedThereAndNeitherTouchedHere", kMilkTwice,
                  {Here("Milk", 3, 1), Here("Bread", 1, 2), Here("Milk", 3, 3), Here("Jam", 7, 0)},
                  {Item("Milk", 3), Item("Bread", 1)}, {}, {Item("Milk", 3), Item("Bread", 1), Item("Jam", 7)}, {}},
        // Where the other item stands tells which one went.
        MergeCase{"OneOfTwoDeletedThereWhereThePlaceTellsWhich", kMilkTwice,
                  {Here("Skimmed", 3, 1), Here("Bread", 1, 2), Here("Milk", 3, 3)}, {Item("Milk", 3), Item("Bread", 1)},
                  {}, {Item("Skimmed", 3), Item("Bread", 1)}, {}},
        MergeCase{"OneOfTwoDeletedThereAndOneChangedHereIsUnclear", {Item("Milk", 3), Item("Milk", 3)},
                  {Here("Skimmed", 3, 1), Here("Milk", 3, 2)}, {Item("Milk", 3)}, {}, {},
                  {"Milk/3: Skimmed/3 | Milk/3, 1 of 2 gone"}},
        MergeCase{"OneOfTwoDeletedOnEachSideIsUnclear", {Item("Milk", 3), Item("Milk", 3), Item("Bread", 1)},
                  {Here("Milk", 3, 2), Here("Bread", 1, 3)}, {Item("Milk", 3), Item("Bread", 1)}, {}, {},
                  {"Milk/3: deleted | Milk/3, 1 of 2 gone"}},
        MergeCase{"AnUnclearDeletionKeptLeavesNeither", {Item("Milk", 3), Item("Milk", 3), Item("Bread", 1)},
                  {Here("Milk", 3, 2), Here("Bread", 1, 3)}, {Item("Milk", 3), Item("Bread", 1)},
                  MergeChoices{{{1, true}}}, {Item("Bread", 1)}, {}},
        MergeCase{"AnUnclearDeletionLeftToTheOtherKeepsTheFile", {Item("Milk", 3), Item("Milk", 3), Item("Bread", 1)},
                  {Here("Milk", 3, 2), Here("Bread", 1, 3)}, {Item("Milk", 3), Item("Bread", 1)},
                  MergeChoices{{{1, false}}}, {Item("Milk", 3), Item("Bread", 1)}, {}},
        MergeCase{"AnUnclearChangeKeptTakesTheOthersDeletionAsTheOtherOnes", {Item("Milk", 3), Item("Milk", 3)},
                  {Here("Skimmed", 3, 1), Here("Milk", 3, 2)}, {Item("Milk", 3)}, MergeChoices{{{1, true}}},
                  {Item("Skimmed", 3)}, {}}),
    testing::CaseLabel());

// The rows put the capacity at 300: 1 + 294 + 5 passes without a question, while 1 + 295 + 10
// makes 306, so 6 must go. They come off the end of one side's additions: keeping the user's cuts
// File 290 to 295, keeping the other's cuts Mine 5 to 10.
INSTANTIATE_TEST_SUITE_P(
    Capacity, StoreMergeTest,
    ::testing::Values(
        MergeCase{"PastTheCapacityIsAskedAbout", {Item("Milk", 3)},
                  Joined({Here("Milk", 3, 1)}, Numbered(10, "Mine ")), Joined({Item("Milk", 3)}, Numbered(295, "File ")),
                  {}, {}, {"306 items: keeping yours leaves out 6, keeping the other's 6"}},
        MergeCase{"KeepingYoursLeavesOutTheOthersLastAdditions", {Item("Milk", 3)},
                  Joined({Here("Milk", 3, 1)}, Numbered(10, "Mine ")), Joined({Item("Milk", 3)}, Numbered(295, "File ")),
                  MergeChoices{{}, PastCapacity::kKeepYours},
                  Joined(Joined({Item("Milk", 3)}, Numbered(289, "File ")), Numbered(10, "Mine ")), {}},
        MergeCase{"KeepingTheOthersLeavesOutYourLastAdditions", {Item("Milk", 3)},
                  Joined({Here("Milk", 3, 1)}, Numbered(10, "Mine ")), Joined({Item("Milk", 3)}, Numbered(295, "File ")),
                  MergeChoices{{}, PastCapacity::kKeepOthers},
                  Joined(Joined({Item("Milk", 3)}, Numbered(295, "File ")), Numbered(4, "Mine ")), {}},
        MergeCase{"ExactlyTheCapacityIsNoConflict", {Item("Milk", 3)},
                  Joined({Here("Milk", 3, 1)}, Numbered(5, "Mine ")), Joined({Item("Milk", 3)}, Numbered(294, "File ")),
                  {}, Joined(Joined({Item("Milk", 3)}, Numbered(294, "File ")), Numbered(5, "Mine ")), {}}),
    testing::CaseLabel());

// What each way past the capacity leaves out, for the user to choose.
TEST(StoreMergeCapacityTest, SaysWhichItemsEachWayLeavesOutAndWhoseTheyAre) {
  // One loaded item, 3 additions here and 298 in the file make 302, two past the capacity.
  const MergeOutcome outcome = MergeChanges({Item("Milk", 3)}, Joined({Here("Milk", 3, 1)}, Numbered(3, "Mine ")),
                                            Joined({Item("Milk", 3)}, Numbered(298, "File ")), {});
  ASSERT_EQ(outcome.conflicts.size(), 1u);
  const StoreConflict& conflict = outcome.conflicts[0];
  EXPECT_EQ(conflict.total, 302);
  EXPECT_EQ(conflict.keepingYours.items, (std::vector<ItemRec>{Item("File 297", 1), Item("File 298", 1)}));
  // Counts how many of the left-out items came from the other program: both here, and none where
  // the user's own additions go.
  EXPECT_EQ(conflict.keepingYours.others, 2);
  EXPECT_EQ(conflict.keepingOthers.items, (std::vector<ItemRec>{Item("Mine 2", 1), Item("Mine 3", 1)}));
  EXPECT_EQ(conflict.keepingOthers.others, 0);
}

// An item of the user's kept over the other's deletion can take the list
// past the capacity with no additions of the user's to leave out: keeping
// the other's then leaves out the other program's additions after all, and
// says so.
TEST(StoreMergeCapacityTest, LeavesOutTheOtherSidesAdditionsWhereOnesOwnAreTooFew) {
  // Milk is place 1 and the Old items are places 2 to 251, which is why the user's Old items start
  // at Origin 2 below.
  const std::vector<ItemRec> loaded = Joined({Item("Milk", 3)}, Numbered(250, "Old ", 0));
  std::vector<ItemRec> here = Joined({Here("Skimmed", 3, 1)}, Numbered(250, "Old ", 2));
  // Milk is deleted and 50 items are added, so the file is exactly 300 long, with no room for an
  // item put back.
  const std::vector<ItemRec> file = Joined(Numbered(250, "Old "), Numbered(50, "New "));
  // Keeping Skimmed over the deletion settles that conflict and makes 301 items, which leaves the
  // capacity as the one question.
  const MergeOutcome outcome = MergeChanges(loaded, here, file, MergeChoices{{{1, true}}});
  ASSERT_EQ(outcome.conflicts.size(), 1u);
  // Skimmed has Origin 1 and so is a change, not an addition; the user has none to give up, and
  // the last of the file's goes.
  EXPECT_EQ(outcome.conflicts[0].keepingOthers.items, (std::vector<ItemRec>{Item("New 50", 1)}));
  EXPECT_EQ(outcome.conflicts[0].keepingOthers.others, 1);
}

TEST(StoreMergeSummaryTest, CountsTheUsersChangesThatTheMergedListHolds) {
  const std::vector<ItemRec> loaded = {Item("Milk", 3), Item("Bread", 1), Item("Eggs", 2), Item("Tea", 5)};
  // Five changes: Milk and Bread changed, Eggs deleted, as no item has Origin 3, and Jam and Soap
  // added.
  const std::vector<ItemRec> here = {Here("Skimmed", 3, 1), Here("Rye bread", 2, 2), Here("Tea", 5, 4),
                                     Here("Jam", 7, 0), Here("Soap", 9, 0)};
  const std::vector<ItemRec> file = {Item("Milk", 3), Item("White bread", 4), Item("Eggs", 2), Item("Tea", 5),
                                     Item("Soap", 9)};
  // Bread was changed differently on both sides; without this answer the merge would end in a
  // conflict, with no merged list to count against.
  const MergeOutcome outcome = MergeChanges(loaded, here, file, MergeChoices{{{2, false}}});
  ASSERT_TRUE(outcome.conflicts.empty());
  EXPECT_EQ(outcome.items, (std::vector<ItemRec>{Item("Skimmed", 3), Item("White bread", 4), Item("Tea", 5),
                                                 Item("Soap", 9), Item("Jam", 7)}));
  EXPECT_EQ(outcome.yours.added, 2) << "Soap, added on both sides, is in the list once, and counts";
  EXPECT_EQ(outcome.yours.changed, 1) << "the change to Bread went to the other's";
  EXPECT_EQ(outcome.yours.deleted, 1);
  // Counts what the user did, whether or not it lasted: 2 added, 1 changed and 1 deleted are in
  // the list, and the change to Bread that gave way makes five.
  EXPECT_EQ(outcome.yours.made, 5);
  EXPECT_EQ(outcome.yours.leftOut, 0);
}

// The same 306 items as in the capacity rows: the user's ten additions split into 4 taken and 6
// left out, and made still counts all ten.
TEST(StoreMergeSummaryTest, CountsTheAdditionsLeftOutPastTheCapacity) {
  const MergeOutcome outcome = MergeChanges({Item("Milk", 3)}, Joined({Here("Milk", 3, 1)}, Numbered(10, "Mine ")),
                                            Joined({Item("Milk", 3)}, Numbered(295, "File ")),
                                            MergeChoices{{}, PastCapacity::kKeepOthers});
  EXPECT_EQ(outcome.items.size(), static_cast<std::size_t>(MaxItems));
  EXPECT_EQ(outcome.yours.added, 4);
  EXPECT_EQ(outcome.yours.leftOut, 6);
  EXPECT_EQ(outcome.yours.made, 10);
}

TEST(StoreMergeSummaryTest, ChangesMadeAreReadByOrigin) {
  // Eggs stands first but still has Origin 3, and a new order alone is no change. Milk became
  // Skimmed, no item claims place 2, and two items have Origin 0.
  const MergeSummary made =
      ChangesMade({Item("Milk", 3), Item("Bread", 1), Item("Eggs", 2)},
                  {Here("Eggs", 2, 3), Here("Skimmed", 3, 1), Here("Jam", 7, 0), Here("Tea", 5, 0)});
  EXPECT_EQ(made.added, 2);
  EXPECT_EQ(made.changed, 1);
  EXPECT_EQ(made.deleted, 1);
  EXPECT_EQ(made.made, 4);
  EXPECT_EQ(ChangesMade({Item("Milk", 3)}, {Here("Milk           ", 3, 1)}).made, 0) << "the name forms are no change";
}

// A merge of three files: both sides aligned with the base.
TEST(StoreMergeAlignedTest, BothSidesAlignedMergeAsTheProgramsOwnListDoes) {
  const std::vector<ItemRec> base = {Item("Milk", 3), Item("Bread", 1), Item("Eggs", 2)};
  const std::vector<ItemRec> ours = {Item("Skimmed", 3), Item("Bread", 1), Item("Eggs", 2), Item("Jam", 7)};
  const std::vector<ItemRec> theirs = {Item("Milk", 3), Item("Eggs", 2), Item("Tea", 5)};
  // Ours is aligned first, because its touched places are needed to align theirs. Skimmed is
  // paired with Milk's place 1, and Jam gets no place.
  const AlignedSide oursAligned = AlignWithBase(base, ours);
  // Only place 1 is touched by ours. The flags matter where identical items leave a choice: the
  // one that ours touched is then preferred as the one theirs kept.
  const MergeOutcome outcome =
      MergeAligned(base, oursAligned, AlignWithBase(base, theirs, TouchedPlaces(base, oursAligned.items)), {});
  ASSERT_TRUE(outcome.conflicts.empty());
  // The deletion of Bread is taken, as ours left Bread alone. Additions of theirs stand before
  // those of ours, as a file's do before the user's.
  EXPECT_EQ(outcome.items, (std::vector<ItemRec>{Item("Skimmed", 3), Item("Eggs", 2), Item("Tea", 5), Item("Jam", 7)}));
}

// Each side dropped one of two identical items: which one is unclear on
// both sides, and each conflicts with what the other side did.
TEST(StoreMergeAlignedTest, AnUnclearAlignmentOnEitherSideConflictsWithTheOthersChange) {
  const std::vector<ItemRec> base = {Item("Milk", 3), Item("Milk", 3)};
  // The one Milk is read as place 1, so place 2 counts as deleted, and both places are marked
  // unclear.
  const AlignedSide ours = AlignWithBase(base, {Item("Milk", 3)});
  const AlignedSide theirs = AlignWithBase(base, {Item("Skimmed", 3), Item("Milk", 3)});
  const MergeOutcome outcome = MergeAligned(base, ours, theirs, {});
  std::vector<std::string> conflicts;
  for (const StoreConflict& conflict : outcome.conflicts) conflicts.push_back(Shown(conflict));
  // Were ours clear, neither place would conflict: its unchanged Milk would give way to Skimmed,
  // and its deletion of place 2 would be taken, since theirs still has that Milk unchanged.
  EXPECT_EQ(conflicts, (std::vector<std::string>{"Milk/3: Milk/3 | Skimmed/3, 1 of 2 gone",
                                                 "Milk/3: deleted | Milk/3, 1 of 2 gone"}));
}

}  // namespace
}  // namespace basket
