// The screens of a save that meets another program's work: the notice that
// the store was changed elsewhere and the user's changes were added to its
// version, the conflict window and its choices, and a new list's replace
// question asked again. Each is a pop-up that puts the screen back. The
// store in use: store_in_use_test.cpp.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "items/save_data_file.h"
#include "items/store_format.h"
#include "screens/item_addition.h"
#include "screens/item_change.h"
#include "screens/item_deletion.h"
#include "screens/save_with_retry.h"
#include "screens/store_selection.h"
#include "support/case_label.h"
#include "support/store_fixture.h"

namespace basket {
namespace {

using testing::ColourAt;
using testing::DataFileBytes;
using testing::StoredItem;
using testing::TrimmedRow;

// The version that is loaded in most tests here, and so the common starting point from which the
// user's and the other program's changes are told apart.
const std::vector<StoredItem> kShop = {{"Milk", 3}, {"Bread", 1}, {"Eggs", 2}};

// Names run from "Item 1" to "Item " and the count, so a test on capacity can tell by the number
// which item was left out.
std::vector<StoredItem> Numbered(int count) {
  std::vector<StoredItem> items;
  for (int i = 1; i <= count; ++i) items.push_back({"Item " + std::to_string(i), 1});
  return items;
}

// The first list is a copy, so kShop and the other constants can be extended for one test without
// being changed.
std::vector<StoredItem> Joined(std::vector<StoredItem> items, const std::vector<StoredItem>& more) {
  items.insert(items.end(), more.begin(), more.end());
  return items;
}

// Window 14's rows as it was opened, as high as its text: columns 12 to 69
// from under the row of its title to above its bottom frame.
std::vector<std::string> ChangedWindow(const ScreenMemory& screen) {
  // The title is searched for because the window's top row depends on how much text it holds. If
  // no row has it, the search stops at 25, the loop below has no row to read and the result is
  // empty.
  int top = 1;
  while (top < 25 && TrimmedRow(screen, top, 11, 70).find(" STORE CHANGED ") == std::string::npos) ++top;
  std::vector<std::string> rows;
  // 0xC0 is the lower left corner of the frame, in column 11; the row limit ends the loop on a
  // screen without one.
  for (int row = top + 1; row <= 25 && testing::RowText(screen, row, 11, 11) != "\xC0"; ++row) {
    rows.push_back(TrimmedRow(screen, row, 12, 69));
  }
  return rows;
}

// Rows `first` and on of window 14, as many as `count`.
std::vector<std::string> WindowRows(const ScreenMemory& screen, std::size_t first, std::size_t count) {
  const std::vector<std::string> rows = ChangedWindow(screen);
  // With too few rows the whole window is returned. The iterators stay in range, and the failed
  // comparison prints what was really shown.
  if (first + count > rows.size()) return rows;
  return {rows.begin() + static_cast<std::ptrdiff_t>(first), rows.begin() + static_cast<std::ptrdiff_t>(first + count)};
}

class StoreChangedTest : public testing::StoreFixture {
 protected:
  // Another program writes the store while this program works on it.
  void AnotherProgramWrites(std::string_view bytes) const { PutStore("Shop.DAT", bytes); }
  void AnotherProgramWrites(const std::vector<StoredItem>& items) const { AnotherProgramWrites(DataFileBytes(items)); }
  // Reads the list in memory in the form of the expected values: entries are counted from 1, and
  // the names lose the blanks that pad them.
  [[nodiscard]] std::vector<StoredItem> MasterItems() const {
    std::vector<StoredItem> items;
    for (int i = 1; i <= MasterCount; ++i) {
      std::string name = app.lists.MasterList[i].Name.str();
      // For a name of blanks alone the search gives npos, and npos + 1 is 0, so the whole name is
      // erased.
      name.erase(name.find_last_not_of(' ') + 1);
      items.push_back({name, app.lists.MasterList[i].Aisle});
    }
    return items;
  }
  // Both sides must agree, because after a merge the list in memory has to take over the other
  // program's items too. If it kept the old version, the next save would start from a list that
  // differs from the file.
  void ExpectSaved(const std::vector<StoredItem>& items) const {
    EXPECT_EQ(ShopBytes(), DataFileBytes(items));
    EXPECT_EQ(MasterItems(), items) << "the list in memory is what was saved";
  }
};

TEST_F(StoreChangedTest, AnotherProgramsAdditionIsKeptAndTheUserIsTold) {
  LoadShop(kShop);
  // Written after the load and before any key is read, so the save meets a file that is no longer
  // the one loaded.
  AnotherProgramWrites(Joined(kShop, {{"Tea", 2}}));
  // Name and aisle of the new item, then an empty name, which ends the additions and starts the
  // save.
  keys.PushKeys("Jam\r4\r\r");
  keys.PushKeys("\r");  // the notice
  AddItems(app, MasterCount, *shop, app.lists.MasterList);
  EXPECT_EQ(keys.PendingKeys(), 0u);
  // The other program's Tea comes before the user's Jam: the user's additions go behind all that
  // the file already holds.
  ExpectSaved(Joined(kShop, {{"Tea", 2}, {"Jam", 4}}));

  const std::size_t wait = WaitShowing("was changed by another program meanwhile;");
  const ScreenMemory& told = ShownAt(wait);
  EXPECT_EQ(ChangedWindow(told), (std::vector<std::string>{"",
                                                           "  Shop was changed by another program meanwhile; your",
                                                           "  change was added to its version.",
                                                           "",
                                                           "  Saved: 5 items, with 1 added by you.",
                                                           "",
                                                           "  Press ENTER to go on",
                                                           ""}))
      << "a window as high as its text";
  // The text starts in column 12 with two blanks, so the name begins in column 14.
  EXPECT_EQ(ColourAt(told, 14, 11), 14) << "the store's name in yellow";
  EXPECT_EQ(ColourAt(told, 20, 11), 15);
  // The prompt has 22 characters with its blanks and fills columns 12 to 33, so the cursor stands
  // in the next one.
  EXPECT_EQ(CursorAt(wait), (CursorState{34, 16, true})) << "after the prompt";
}

TEST_F(StoreChangedTest, TheNoticeCountsWhatOfTheUsersChangesTheFileHolds) {
  LoadShop(kShop);
  // The other program changes Milk, deletes Bread and adds Tea. Only Milk was also changed by the
  // user, so that is the one conflict; the deletion and the addition are taken over without a
  // question.
  AnotherProgramWrites({{"Milk A", 3}, {"Eggs", 2}, {"Tea", 2}});
  keys.PushKeys("Milk\rMilk B\r4\rEggs\rBrown eggs\r2\r\r");
  // O gives up the user's Milk B, which leaves Brown eggs as the one change of two that the file
  // holds. The notice must count that and not what was typed.
  keys.AfterNextQuestion().PushKeys("O\r");
  ChangeItem(app, MasterCount, *shop, app.lists.MasterList);
  EXPECT_EQ(keys.PendingKeys(), 0u);
  ExpectSaved({{"Milk A", 3}, {"Brown eggs", 2}, {"Tea", 2}});
  EXPECT_EQ(WindowRows(FirstShowing("Press ENTER to go on"), 1, 4),
            (std::vector<std::string>{"  Shop was changed by another program meanwhile; 1 of",
                                      "  your 2 changes was added to its version.", "",
                                      "  Saved: 3 items, with 1 changed by you."}));
}

// What the user did to an item against what another program did, each way
// the user may choose: the window shows the three versions, and the file
// (and the list in memory) holds one item in its place, never two.
struct ConflictCase {
  std::string label;
  std::vector<StoredItem> loaded;
  std::optional<StoredItem> change;  // the first Milk's new content; none: deleted
  std::vector<StoredItem> theirs;
  // Compared from the fourth row of the window on, below the heading and the blank rows around it.
  std::vector<std::string> told;     // what happened, and the choices
  char key;
  std::vector<StoredItem> saved;
  std::string savedLine;
  // GoogleTest calls this to print a parameter, so a failing case is reported by its label and not
  // by its contents.
  friend void PrintTo(const ConflictCase& each, std::ostream* out) { *out << each.label; }
};

class ConflictTest : public StoreChangedTest, public ::testing::WithParamInterface<ConflictCase> {
 protected:
  // The change to the first Milk, then the keys after its save.
  void MakeTheChange(const std::optional<StoredItem>& change, std::string_view then) {
    // A change takes the old name, the new name and the new aisle, a deletion just the name. The
    // empty line at the end leaves the screen and starts the save.
    keys.PushKeys(change ? "Milk\r" + change->name + "\r" + std::to_string(change->aisle) + "\r\r" : "Milk\r\r");
    // Held back until the program asks its next question, so the choice cannot be read as input to
    // the change itself.
    keys.AfterNextQuestion().PushKeys(then);
    if (change) {
      ChangeItem(app, MasterCount, *shop, app.lists.MasterList);
    } else {
      DeleteItem(app, MasterCount, *shop, app.lists.MasterList);
    }
  }
};

TEST_P(ConflictTest, ShowsTheThreeVersionsAndKeepsTheOneChosen) {
  const ConflictCase& c = GetParam();
  LoadShop(c.loaded);
  AnotherProgramWrites(c.theirs);
  MakeTheChange(c.change, std::string(1, c.key) + "\r");  // the choice, and Enter at the notice
  EXPECT_EQ(keys.PendingKeys(), 0u);
  ExpectSaved(c.saved);
  // The window's rows count from 0: 0 and 2 are blank and 1 is the heading, so the account of the
  // conflict starts at 3.
  EXPECT_EQ(WindowRows(FirstShowing("Your Selection -->"), 3, c.told.size()), c.told);
  // The notice's text fills rows 1 and 2 and row 3 is blank, which puts the line on what was saved
  // in row 4.
  EXPECT_EQ(WindowRows(FirstShowing("Press ENTER to go on"), 4, 1), std::vector<std::string>{c.savedLine});
}

// Milk renamed and nothing else touched, so the conflict over it is the sole difference from
// kShop.
const std::vector<StoredItem> kMilkA = {{"Milk A", 3}, {"Bread", 1}, {"Eggs", 2}};
// Once both sides have changed the item, the choices quote the name and aisle that each would
// leave.
const std::vector<std::string> kChangedBoth = {"  You changed Milk, aisle 3, to Milk B, aisle 4.",
                                               "  Meanwhile it was changed elsewhere to Milk A, aisle 3.",
                                               "",
                                               "     Keep (Y)ours: Milk B, aisle 4",
                                               "     Keep the (O)ther's: Milk A, aisle 3"};
// With the item gone from the other version there is nothing of the other's to keep, so the second
// choice is D in place of O.
const std::vector<std::string> kChangedDeleted = {"  You changed Milk, aisle 3, to Milk B, aisle 4.",
                                                  "  Meanwhile it was deleted elsewhere.",
                                                  "",
                                                  "     Keep (Y)ours: Milk B, aisle 4",
                                                  "     (D)elete it, as was done elsewhere"};
// Here the deletion is the user's own, so D stands for the user's side and there is no Y.
const std::vector<std::string> kDeletedChanged = {"  You deleted Milk, aisle 3. Meanwhile it was changed",
                                                  "  elsewhere to Milk A, aisle 3.",
                                                  "",
                                                  "     (D)elete it, as you did",
                                                  "     Keep the (O)ther's: Milk A, aisle 3"};
// Two entries alike in name and aisle. When one of them disappears elsewhere, nothing in the file
// tells whether it was the one the user changed.
const std::vector<StoredItem> kTwoMilks = {{"Milk", 3}, {"Milk", 3}, {"Bread", 1}};
const std::vector<std::string> kUnclear = {"  You changed Milk, aisle 3, to Skimmed, aisle 3.",
                                           "  Meanwhile 1 of the 2 items Milk, aisle 3, was changed",
                                           "  or deleted elsewhere, and which one cannot be told.",
                                           "",
                                           "     Keep (Y)ours: Skimmed, aisle 3",
                                           "     Keep the (O)ther's: Milk, aisle 3"};

// An item kept against a deletion goes back to its old place: Milk B stands before Bread again,
// not at the end. The line on what was saved mentions the user only where the user's version won.
// In the cases with two Milks the other version still has one; keeping Skimmed replaces that one,
// so the file ends with two items and not three.
INSTANTIATE_TEST_SUITE_P(
    Choices, ConflictTest,
    ::testing::Values(
        ConflictCase{"ChangedOnBothKeepYours", kShop, StoredItem{"Milk B", 4}, kMilkA, kChangedBoth, 'Y',
                     {{"Milk B", 4}, {"Bread", 1}, {"Eggs", 2}}, "  Saved: 3 items, with 1 changed by you."},
        ConflictCase{"ChangedOnBothKeepTheOthers", kShop, StoredItem{"Milk B", 4}, kMilkA, kChangedBoth, 'O', kMilkA,
                     "  Saved: 3 items."},
        ConflictCase{"ChangedHereDeletedThereKeepYours", kShop, StoredItem{"Milk B", 4}, {{"Bread", 1}, {"Eggs", 2}},
                     kChangedDeleted, 'Y', {{"Milk B", 4}, {"Bread", 1}, {"Eggs", 2}},
                     "  Saved: 3 items, with 1 changed by you."},
        ConflictCase{"ChangedHereDeletedThereDelete", kShop, StoredItem{"Milk B", 4}, {{"Bread", 1}, {"Eggs", 2}},
                     kChangedDeleted, 'D', {{"Bread", 1}, {"Eggs", 2}}, "  Saved: 2 items."},
        ConflictCase{"DeletedHereChangedThereDelete", kShop, std::nullopt, kMilkA, kDeletedChanged, 'D',
                     {{"Bread", 1}, {"Eggs", 2}}, "  Saved: 2 items, with 1 deleted by you."},
        ConflictCase{"DeletedHereChangedThereKeepTheOthers", kShop, std::nullopt, kMilkA, kDeletedChanged, 'O', kMilkA,
                     "  Saved: 3 items."},
        ConflictCase{"OneOfTwoLikeItGoneThereKeepYours", kTwoMilks, StoredItem{"Skimmed", 3},
                     {{"Milk", 3}, {"Bread", 1}}, kUnclear, 'Y', {{"Skimmed", 3}, {"Bread", 1}},
                     "  Saved: 2 items, with 1 changed by you."},
        ConflictCase{"OneOfTwoLikeItGoneThereKeepTheOthers", kTwoMilks, StoredItem{"Skimmed", 3},
                     {{"Milk", 3}, {"Bread", 1}}, kUnclear, 'O', {{"Milk", 3}, {"Bread", 1}}, "  Saved: 2 items."}),
    testing::CaseLabel());

TEST_F(StoreChangedTest, TheConflictWindowFitsItsTextAndWaitsForAChoice) {
  LoadShop(kShop);
  AnotherProgramWrites(kMilkA);
  keys.PushKeys("Milk\rMilk B\r4\r\r");
  // Both keys are released by the same question. The window must still be waiting after x, or Y
  // would reach the notice instead.
  keys.AfterNextQuestion().PushKeys("xY");  // x is no choice
  keys.PushKeys("\r");  // the notice
  ChangeItem(app, MasterCount, *shop, app.lists.MasterList);
  EXPECT_EQ(keys.PendingKeys(), 0u);
  const std::size_t wait = WaitShowing("Your Selection -->");
  const ScreenMemory& asked = ShownAt(wait);
  std::vector<std::string> rows = {"", "  Shop was changed by another program meanwhile.", ""};
  // Three rows of heading, five on the conflict and three with the prompt make 11. With the title
  // on row 7 they fill rows 8 to 18, and the frame closes on row 19.
  rows.insert(rows.end(), kChangedBoth.begin(), kChangedBoth.end());
  rows.insert(rows.end(), {"", "  Conflict 1 of 1               Your Selection -->", ""});
  EXPECT_EQ(ChangedWindow(asked), rows);
  EXPECT_NE(TrimmedRow(asked, 7, 11, 70).find(" STORE CHANGED "), std::string::npos) << "its middle row is 13";
  // The full frame runs from column 11 to 70: two corners with 58 line characters between them.
  EXPECT_EQ(TrimmedRow(asked, 19, 11, 70), "\xC0" + std::string(58, '\xC4') + "\xD9");
  // The text starts in column 14 after two blanks, and "You changed " takes 12 cells, so the name
  // begins in column 26.
  EXPECT_EQ(ColourAt(asked, 26, 11), 14) << "the item's name in yellow";
  EXPECT_EQ(ColourAt(asked, 23, 14), 14) << "Y in yellow";
  EXPECT_EQ(ColourAt(asked, 22, 14), 15);
  // The prompt's row has 50 characters, in columns 12 to 61; one blank follows, and the cursor
  // waits in column 63.
  EXPECT_EQ(CursorAt(wait), (CursorState{63, 17, true}));
  // The next wait is the one after x was read.
  EXPECT_EQ(testing::Rectangle(ShownAt(wait + 1), 1, 1, 80, 25), testing::Rectangle(asked, 1, 1, 80, 25))
      << "an ignored key changes nothing";
}

TEST_F(StoreChangedTest, ConflictsAreAskedOneAtATimeAndCounted) {
  LoadShop(kShop);
  // Bread is left alone on both sides, so just Milk and Eggs come up, in the order of the list.
  AnotherProgramWrites({{"Milk A", 3}, {"Bread", 1}, {"Brown eggs", 2}});
  keys.PushKeys("Milk\rMilk B\r4\rEggs\rFree range\r2\r\r");
  // The two answers are tied to separate questions. Queued together, the second key could go to
  // the first window if that one read more than it should.
  keys.AfterNextQuestion().PushKey('O');
  keys.AfterNextQuestion().PushKeys("Y\r");
  ChangeItem(app, MasterCount, *shop, app.lists.MasterList);
  EXPECT_EQ(keys.PendingKeys(), 0u);
  ExpectSaved({{"Milk A", 3}, {"Bread", 1}, {"Free range", 2}});
  const std::size_t first = WaitShowing("Conflict 1 of 2");
  // The search starts at the first conflict's wait. The text is cut after "Free" because only the
  // start of the sentence is looked for.
  EXPECT_TRUE(testing::Shows(ShownAt(WaitShowing("Conflict 2 of 2", first)), "You changed Eggs, aisle 2, to Free"));
}

// Past MaxItems, each way says what it leaves out; leaving out another
// program's items takes a second word, and N there keeps them.
class CapacityTest : public StoreChangedTest {
 protected:
  // The other program's list, three items short of the capacity; the user
  // adds Jam and Tea to the three loaded: one item too many.
  void AddPastTheCapacity(std::string_view answers) {
    // The sum behind the tests: three items loaded, 299 in the other version with those three
    // among them, and two added by the user make 301, one more than MaxItems.
    LoadShop(kShop);
    AnotherProgramWrites(Theirs());
    keys.PushKeys("Jam\r4\rTea\r5\r\r");
    // One answer a question, so a string such as "YNO" reads as the dialogue it plays.
    for (const char answer : answers) keys.AfterNextQuestion().PushKey(static_cast<std::uint8_t>(answer));
    keys.PushKeys("\r");  // the notice
    AddItems(app, MasterCount, *shop, app.lists.MasterList);
    EXPECT_EQ(keys.PendingKeys(), 0u);
  }
  // The three loaded items and Item 1 to Item 296, 299 in all. Being numbered last, Item 296 is
  // the one that goes when the user's version is kept.
  static std::vector<StoredItem> Theirs() { return Joined(kShop, Numbered(MaxItems - 4)); }
};

// Each choice names what it would cost, and on both sides that is the last addition: Item 296 of
// the other version, Tea of the user's. The same page is expected again after N to the second
// question.
const std::vector<std::string> kCapacityPage = {
    "",
    "  Shop was changed by another program meanwhile.",
    "",
    "  Together, the two versions would hold 301 items, 1",
    "  more than the 300 a list can hold.",
    "",
    "     Keep (Y)ours, and leave out 1 item of the other",
    "       version: Item 296",
    "     Keep the (O)ther's, and leave out 1 of your new",
    "       items: Tea",
    "",
    "                                Your Selection -->",
    ""};

TEST_F(CapacityTest, KeepingYoursAndSayingYesLeavesOutTheOthersLastAddition) {
  // The first Y keeps the user's version, the second confirms that an item of the other program is
  // left out.
  AddPastTheCapacity("YY");
  // 3 items, then Item 1 to Item 295, then Jam and Tea: exactly 300.
  ExpectSaved(Joined(Joined(kShop, Numbered(MaxItems - 5)), {{"Jam", 4}, {"Tea", 5}}));
  EXPECT_EQ(ChangedWindow(FirstShowing("Your Selection -->")), kCapacityPage);
  EXPECT_EQ(ChangedWindow(FirstShowing("Leave them out?")),
            (std::vector<std::string>{"", "  Shop was changed by another program meanwhile.", "",
                                      "  This leaves out 1 item of the other version: Item 296.", "",
                                      "  Leave them out? [Y/N]", ""}));
  // Two rows are read, because the line on the item left out is too long for one.
  EXPECT_EQ(WindowRows(FirstShowing("Press ENTER to go on"), 4, 2),
            (std::vector<std::string>{"  Saved: 300 items, with 2 added by you; 1 item left", "  out."}));
}

TEST_F(CapacityTest, NToTheSecondQuestionKeepsTheOthersItemsAndAsksAgain) {
  // Y, then N to leaving Item 296 out, then O on the page that comes back. N must not count as a
  // choice, or the O would be left pending.
  AddPastTheCapacity("YNO");
  ExpectSaved(Joined(Theirs(), {{"Jam", 4}}));
  // Searched for from the second question on; from the start, the first showing of the same page
  // would be found.
  const std::size_t again = WaitShowing("Your Selection -->", WaitShowing("Leave them out?"));
  EXPECT_EQ(ChangedWindow(ShownAt(again)), kCapacityPage);
  EXPECT_EQ(WindowRows(FirstShowing("Press ENTER to go on"), 1, 5),
            (std::vector<std::string>{"  Shop was changed by another program meanwhile; 1 of",
                                      "  your 2 changes was added to its version.", "",
                                      "  Saved: 300 items, with 1 added by you; 1 item left", "  out."}));
}

TEST_F(CapacityTest, KeepingTheOthersLeavesOutYourLastAdditionWithoutAsking) {
  AddPastTheCapacity("O");
  // The other version's 299 items and Jam fill the list, and Tea, the user's last addition, is
  // dropped.
  ExpectSaved(Joined(Theirs(), {{"Jam", 4}}));
  // The keys prove the same for the whole run: only O and the notice's Enter are queued, so a
  // second question would leave the run a key short.
  EXPECT_FALSE(testing::Shows(LastShown(), "Leave them out?"));
}

// Each choice for a conflicting item, by what it leaves in the file; where
// a save meets two conflicts, each choice goes to its own.
using Screen = void (*)(App&, int&, StoreFile&, ItemList&);

struct ItemChoiceCase {
  std::string label;
  std::vector<StoredItem> loaded;
  // The screen function to call. They share one signature, so the same test body serves deletions
  // and changes.
  Screen run;
  // Ends with the empty line that leaves the screen, since that is what sets off the save and with
  // it the conflicts.
  std::string typed;  // this run's changes, up to the save
  std::vector<StoredItem> otherProgramWrote;
  std::string choices;  // one key a conflict
  std::vector<StoredItem> afterwards;
  friend void PrintTo(const ItemChoiceCase& each, std::ostream* out) { *out << each.label; }
};

class ItemChoiceTest : public StoreChangedTest, public ::testing::WithParamInterface<ItemChoiceCase> {};

TEST_P(ItemChoiceTest, LeavesTheFileAsTheChoiceSays) {
  const ItemChoiceCase& c = GetParam();
  LoadShop(c.loaded);
  AnotherProgramWrites(c.otherProgramWrote);
  keys.PushKeys(c.typed);
  // Each key waits for its own question, so the order of the letters is the order of the
  // conflicts: "YO" is Y for the first item and O for the second.
  for (const char choice : c.choices) keys.AfterNextQuestion().PushKey(static_cast<std::uint8_t>(choice));
  keys.PushKeys("\r");  // the notice of the merge
  c.run(app, MasterCount, *shop, app.lists.MasterList);
  EXPECT_EQ(keys.PendingKeys(), 0u);
  EXPECT_EQ(ShopBytes(), DataFileBytes(c.afterwards));
  // The list in memory is compared with the same items, so a choice that reached the file alone
  // would fail here.
  EXPECT_EQ(MasterItems(), c.afterwards);
}

// This run deletes the first of two Milks; the other program deleted one of
// them too (which, nobody can tell) and added Tea.
const std::vector<StoredItem> kOneMilkGone = {{"Milk", 3}, {"Bread", 1}, {"Tea", 2}};
// This run changes both items; so did the other program.
const std::string kBothChanged = "Milk\rOat milk\r5\rBread\rWhite bread\r4\r\r";
// Different from kBothChanged in both names and both aisles, so each saved item shows which side
// it came from.
const std::vector<StoredItem> kBothChangedThere = {{"Soy milk", 3}, {"Rye bread", 2}};

// With two like Milks, D removes the one still in the file as well, while O lets it stand and the
// user's deletion falls away; Tea stays either way. The last two cases give opposite answers to
// the same pair of conflicts, so a choice applied to the wrong item, or to both, would show: "YO"
// must leave Oat milk, aisle 5, and Rye bread, aisle 2.
INSTANTIATE_TEST_SUITE_P(
    Choices, ItemChoiceTest,
    ::testing::Values(
        ItemChoiceCase{"DeleteOneOfTheLikeAsWell", kTwoMilks, DeleteItem, "Milk\r\r", kOneMilkGone, "D",
                       {{"Bread", 1}, {"Tea", 2}}},
        ItemChoiceCase{"KeepTheOthersLikeInTheFile", kTwoMilks, DeleteItem, "Milk\r\r", kOneMilkGone, "O",
                       kOneMilkGone},
        ItemChoiceCase{"KeepYoursForTheFirstTheOthersForTheSecond", kShop, ChangeItem, kBothChanged,
                       kBothChangedThere, "YO", {{"Oat milk", 5}, {"Rye bread", 2}}},
        ItemChoiceCase{"KeepTheOthersForTheFirstYoursForTheSecond", kShop, ChangeItem, kBothChanged,
                       kBothChangedThere, "OY", {{"Soy milk", 3}, {"White bread", 4}}}),
    testing::CaseLabel());

struct WholeFileCase {
  std::string label;
  std::string otherProgramWrote;
  // Only the row below the opening one is compared; a longer reason may run on into further rows.
  std::string reason;  // how the heading ends
  char choice;
  std::string afterwards;  // the file once the screen is done
  friend void PrintTo(const WholeFileCase& each, std::ostream* out) { *out << each.label; }
};

class WholeFileConflictTest : public StoreChangedTest, public ::testing::WithParamInterface<WholeFileCase> {};

// When the file cannot be read there is no version to merge with, so the choice concerns the file
// as a whole. No Enter is queued after it, because nothing was merged and no notice follows.
TEST_P(WholeFileConflictTest, ShowsWhyAndDoesWhatTheUserChose) {
  const WholeFileCase& c = GetParam();
  LoadShop(kShop);
  AnotherProgramWrites(c.otherProgramWrote);
  keys.PushKeys("Jam\r4\r\r");
  keys.AfterNextQuestion().PushKey(static_cast<std::uint8_t>(c.choice));
  AddItems(app, MasterCount, *shop, app.lists.MasterList);
  EXPECT_EQ(keys.PendingKeys(), 0u);
  EXPECT_EQ(ShopBytes(), c.afterwards);
  const std::vector<std::string> asked = ChangedWindow(FirstShowing("Your Selection -->"));
  // Rows 1 and 2 and the last six are read below, and nine rows are enough for these not to
  // overlap or run out of range.
  ASSERT_GE(asked.size(), 9u);
  EXPECT_EQ(asked[1], "  Shop was changed by another program meanwhile, and");
  EXPECT_EQ(asked[2], c.reason);
  // Counted from the end, because the height of the text above the choices depends on the reason.
  EXPECT_EQ(std::vector<std::string>(asked.end() - 6, asked.end()),
            (std::vector<std::string>{"     (R)eplace it with your list", "     (T)ry again, once it is mended elsewhere",
                                      "     (L)eave it, and your changes unsaved", "",
                                      "                                Your Selection -->", ""}));
}

// What R writes: the three items loaded and the user's Jam, with nothing taken from the unreadable
// file.
const std::string kYourList = DataFileBytes(Joined(kShop, {{"Jam", 4}}));
// The x behind the aisle is what keeps this from loading.
const std::string kBadNumber = "2\r\n \r\nMilk           3x\r\n";
// The first two lines come on top of kLargestDataFile blanks, so the file is 6 bytes over the
// limit.
const std::string kTooLarge = "2\r\n \r\n" + std::string(kLargestDataFile, ' ');

// Each reason for refusing a file has its own wording. A count of 301 is refused although no items
// follow it, and one of -1 as well. After L the file must still have the other program's bytes,
// even where they cannot be read.
INSTANTIATE_TEST_SUITE_P(
    Files, WholeFileConflictTest,
    ::testing::Values(
        WholeFileCase{"UnloadableReplaced", kBadNumber, "  cannot be read as a list now: a number in it is not an",
                      'R', kYourList},
        WholeFileCase{"UnloadableLeftUnsaved", kBadNumber, "  cannot be read as a list now: a number in it is not an",
                      'L', kBadNumber},
        WholeFileCase{"OverTheItemCountReplaced", "301\r\n \r\n",
                      "  cannot be read as a list now: it holds over 300 items.", 'R', kYourList},
        WholeFileCase{"BelowZeroItemsReplaced", "-1\r\n \r\n",
                      "  cannot be read as a list now: its item count is below", 'R', kYourList},
        WholeFileCase{"TooLargeLeftUnsaved", kTooLarge, "  cannot be read as a list now: it is over 1 MB.", 'L',
                      kTooLarge}),
    testing::CaseLabel());

TEST_F(StoreChangedTest, LeavingItUnsavedKeepsTheChangesInMemoryForTheNextSave) {
  LoadShop(kShop);
  AnotherProgramWrites(kBadNumber);
  keys.PushKeys("Jam\r4\r\r");
  keys.AfterNextQuestion().PushKey('L');
  AddItems(app, MasterCount, *shop, app.lists.MasterList);
  // Jam is in the list in memory but not in the file, and counts as one change still to be saved.
  EXPECT_EQ(UnsavedChanges(*shop, app.lists.MasterList, MasterCount), 1);
  // The file can be read again and now also has Tea, so the next save has something to merge.
  AnotherProgramWrites(Joined(kShop, {{"Tea", 2}}));
  // The name to delete, the empty line that saves, and Enter at the notice.
  keys.PushKeys("Milk\r\r\r");
  DeleteItem(app, MasterCount, *shop, app.lists.MasterList);
  EXPECT_EQ(keys.PendingKeys(), 0u);
  // One save carries both changes, the Jam left over from before and the deletion of Milk, and
  // takes over Tea. Had L dropped the change, Jam would be absent here.
  ExpectSaved({{"Bread", 1}, {"Eggs", 2}, {"Tea", 2}, {"Jam", 4}});
  EXPECT_EQ(UnsavedChanges(*shop, app.lists.MasterList, MasterCount), 0);
}

TEST_F(StoreChangedTest, TryAgainReadsTheFileAgainOnceItIsMended) {
  LoadShop(kShop);
  AnotherProgramWrites(kBadNumber);
  // The action runs while the window waits, before its key is read. So the file is whole again by
  // the time T makes the program read it.
  keys.ActAtEachWait([this](const ScreenMemory& screen) {
    if (testing::Shows(screen, "cannot be read as a list now")) AnotherProgramWrites(Joined(kShop, {{"Tea", 2}}));
  });
  keys.PushKeys("Jam\r4\r\r");
  // T answers the question about the file, and the Enter is for the notice, which appears because
  // the second reading finds Tea.
  keys.AfterNextQuestion().PushKeys("T\r");
  AddItems(app, MasterCount, *shop, app.lists.MasterList);
  EXPECT_EQ(keys.PendingKeys(), 0u);
  ExpectSaved(Joined(kShop, {{"Tea", 2}, {"Jam", 4}}));
}

// The user settles a conflict; meanwhile the other program breaks the file,
// and mends it while the user is asked about that: trying again saves with
// the choice already made, asking nothing more.
TEST_F(StoreChangedTest, TryAgainKeepsTheChoicesMadeBefore) {
  LoadShop(kShop);
  const std::vector<StoredItem> theirs = {{"Milk", 3}, {"Rye bread", 2}};
  AnotherProgramWrites(theirs);
  // Both sides changed Bread, so the save begins with a conflict over that item.
  keys.PushKeys("Bread\rWhite bread\r4\r\r");
  keys.AfterNextQuestion().PushKey('Y');    // the conflict
  keys.AfterNextQuestion().PushKeys("T\r");  // the broken file, the notice
  // Told apart by the key the program waits for, whatever the windows say.
  keys.ActAtEachWait([this, &theirs](const ScreenMemory&) {
    // Three keys are left, Y, T and Enter, while the conflict window waits. Breaking the file at
    // that point means that the save finds it unreadable after the choice is made.
    if (keys.PendingKeys() == 3) AnotherProgramWrites(kBadNumber);
    // Two keys are left while the program asks about the broken file; it gets back the version
    // that the user's choice was made against.
    if (keys.PendingKeys() == 2) AnotherProgramWrites(theirs);
  });
  // A conflict asked about a second time would find no key for it, and the exception is turned
  // into a failure that says so.
  try {
    ChangeItem(app, MasterCount, *shop, app.lists.MasterList);
  } catch (const KeysExhausted&) {
    ADD_FAILURE() << "asked again about what the user had settled";
  }
  EXPECT_EQ(ShopBytes(), DataFileBytes({{"Milk", 3}, {"White bread", 4}}));
}

// A new list replaces only the file the user agreed to replace: one that
// another program wrote while the list was typed is asked about again.
class ReplaceAgainTest : public testing::ScreenFixture {
 protected:
  // Another program writes Corner.DAT at the first item's prompt.
  void WhileTyping(std::string bytes) {
    // The flag makes this a single write. The prompt is on the screen at many waits, and writing
    // again at a later one could undo what the program has saved.
    keys.ActAtEachWait([this, written = false, file = std::move(bytes)](const ScreenMemory& screen) mutable {
      if (!written && testing::Shows(screen, "ITEM  :")) {
        PutStore("Corner.DAT", file);
        written = true;
      }
    });
  }
  // The question at the save, after the list was typed.
  [[nodiscard]] std::size_t AskedAtTheSave() const {
    // The same question may have been asked at the name, before any item was typed. Starting at
    // the first item prompt skips that one.
    return WaitShowing("The DataFile exists. Replace it? [Y/N]", WaitShowing("ITEM  :"));
  }
};

// An item that appears in neither the old file nor the typed list, so the bytes left at the end
// show whose file it is.
const std::string kTheirs = DataFileBytes({{"Theirs", 9}});

struct ReplaceAgainCase {
  std::string label;
  // Without a value there is no file yet, and so no question when the name is typed.
  std::optional<std::string> before;  // the file when the name is typed
  char answer;                        // at the save
  std::string afterwards;
  friend void PrintTo(const ReplaceAgainCase& each, std::ostream* out) { *out << each.label; }
};

class ReplaceAgainCaseTest : public ReplaceAgainTest, public ::testing::WithParamInterface<ReplaceAgainCase> {};

TEST_P(ReplaceAgainCaseTest, AsksAgainAndReplacesOnlyOnY) {
  const ReplaceAgainCase& c = GetParam();
  if (c.before) PutStore("Corner.DAT", *c.before);
  WhileTyping(kTheirs);
  keys.PushLine("Corner");
  // Agrees to replace the file as it was at that moment; the other program's version, written
  // later, is not covered by this Y.
  if (c.before) keys.AfterNextQuestion().PushKey('Y');  // the question at the prompt
  keys.PushKeys("Tea\r4\r\r");
  keys.AfterNextQuestion().PushKey(static_cast<std::uint8_t>(c.answer));
  // Choice 4 types in a new list, which is saved when the empty name ends it.
  SelectDataFile(app, '4');
  EXPECT_EQ(keys.PendingKeys(), 0u);
  EXPECT_EQ(StoreBytes("Corner.DAT"), c.afterwards);
  const ScreenMemory& again = ShownAt(AskedAtTheSave());
  EXPECT_EQ(TrimmedRow(again, 13), "    The DataFile exists. Replace it? [Y/N]");
}

// N must leave the other program's bytes as they are. The last case has no earlier agreement at
// all: the file was not there when the name was typed, and its appearance since is enough to bring
// up the question.
INSTANTIATE_TEST_SUITE_P(
    Answers, ReplaceAgainCaseTest,
    ::testing::Values(
        ReplaceAgainCase{"ChangedSinceTheQuestionY", DataFileBytes({{"Old", 1}}), 'Y', DataFileBytes({{"Tea", 4}})},
        ReplaceAgainCase{"ChangedSinceTheQuestionN", DataFileBytes({{"Old", 1}}), 'N', kTheirs},
        ReplaceAgainCase{"NoFileAtTheQuestionOneSinceN", std::nullopt, 'N', kTheirs}),
    testing::CaseLabel());

// The counterpart of the cases above, with no other program writing. Just one Y is queued, so a
// second question would take keys that are not there and the run would fail.
TEST_F(ReplaceAgainTest, TheFileAgreedToIsReplacedWithoutAskingAgain) {
  PutStore("Corner.DAT", DataFileBytes({{"Old", 1}}));
  keys.PushLine("Corner");
  keys.AfterNextQuestion().PushKey('Y');
  keys.PushKeys("Tea\r4\r\r");
  SelectDataFile(app, '4');
  EXPECT_EQ(keys.PendingKeys(), 0u);
  EXPECT_EQ(StoreBytes("Corner.DAT"), DataFileBytes({{"Tea", 4}}));
}

}  // namespace
}  // namespace basket
