// What the three editing operations leave in the master list and in the
// store's file: the operation is run on a loaded store with the keys typed,
// then the list and the file's bytes are read back.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "screens/item_addition.h"
#include "screens/item_change.h"
#include "screens/item_deletion.h"
#include "support/case_label.h"
#include "support/store_fixture.h"

namespace basket {
namespace {

using testing::DataFileBytes;
using testing::StoredItem;

using Operation = void (*)(App&, int&, StoreFile&, ItemList&);

// One run of an operation: the items in the store before, all the keys typed, and the items
// expected afterwards both in memory and in the file. The typed keys have to end with the Enter
// that leaves the operation, as a run that stops short or leaves keys over fails.
struct EditCase {
  std::string label;
  Operation operation;
  std::vector<StoredItem> before;
  std::string typed;  // "\r" is Enter
  std::vector<StoredItem> after;
  // Left at 0 when a case doesn't give it, so every case also checks that no beep came
  // unexpectedly.
  int beeps = 0;  // one per mistyped aisle refused
  friend void PrintTo(const EditCase& each, std::ostream* out) { *out << each.label; }
};

const std::vector<StoredItem> kTwoItems = {{"Milk", 3}, {"Bread", 1}};
// Two items of the same name, and a negative aisle.
const std::vector<StoredItem> kFourItems = {{"Milk", 3}, {"Bread", 1}, {"Milk", 7}, {"Tea", -2}};

// Names are held in memory filled up with blanks to 15 characters. A longer name would make the
// unsigned subtraction wrap round, so the expected names must already be cut.
std::string Padded(std::string name) { return name.append(15 - name.size(), ' '); }

class ItemEditingTest : public testing::StoreFixture, public ::testing::WithParamInterface<EditCase> {};

TEST_P(ItemEditingTest, LeavesTheListAndTheFileAsTyped) {
  const EditCase& c = GetParam();
  LoadShop(c.before);
  keys.PushKeys(c.typed);
  // The operation counts MasterCount up or down through its reference and saves before it returns,
  // so list, count and file can be compared at once.
  c.operation(app, MasterCount, *shop, app.lists.MasterList);
  EXPECT_EQ(keys.PendingKeys(), 0u);
  EXPECT_EQ(keys.Beeps(), c.beeps);
  EXPECT_EQ(ShopBytes(), DataFileBytes(c.after)) << "the file is rewritten once, from the list";
  // Has to stop the test on a mismatch, because the loop below uses MasterCount to index the
  // expected items.
  ASSERT_EQ(MasterCount, static_cast<int>(c.after.size()));
  for (int i = 1; i <= MasterCount; ++i) {
    // The master list counts from 1 and the expected vector from 0, hence i on one side and i - 1
    // on the other.
    const ItemRec& item = app.lists.MasterList[i];
    EXPECT_EQ(item.Name.str(), Padded(c.after[static_cast<std::size_t>(i - 1)].name)) << "item " << i;
    EXPECT_EQ(item.Aisle, c.after[static_cast<std::size_t>(i - 1)].aisle) << "item " << i;
  }
}

// New items go to the end of the list, in the order typed and without a look for equal names. At
// the aisle, an empty or blank line is passed over without a beep, whereas text that is not a
// whole number is refused with one: "four" and "4x" make the 2 beeps, and the 4 after them is
// taken. "Strawberry milkshake" is cut after 15 characters to "Strawberry milk".
INSTANTIATE_TEST_SUITE_P(
    AddItems, ItemEditingTest,
    ::testing::Values(
        EditCase{"EmptyFirstNameRewritesTheSameItems", AddItems, kTwoItems, "\r", kTwoItems},
        EditCase{"LongNameKeepsItsFirstFifteen", AddItems, kTwoItems, "Strawberry milkshake\r5\r\r",
                 {{"Milk", 3}, {"Bread", 1}, {"Strawberry milk", 5}}},
        EditCase{"ShortNameIsPadded", AddItems, kTwoItems, "Eggs\r4\r\r", {{"Milk", 3}, {"Bread", 1}, {"Eggs", 4}}},
        EditCase{"NameTypedTwiceIsStoredTwice", AddItems, kTwoItems, "Milk\r4\rMilk\r-6\r\r",
                 {{"Milk", 3}, {"Bread", 1}, {"Milk", 4}, {"Milk", -6}}},
        EditCase{"ThreeNamesFollowInTheOrderTyped", AddItems, kTwoItems, "Eggs\r4\rJam\r2\rSoap\r9\r\r",
                 {{"Milk", 3}, {"Bread", 1}, {"Eggs", 4}, {"Jam", 2}, {"Soap", 9}}},
        EditCase{"EnterAloneAtTheAisleGoesOnReading", AddItems, kTwoItems, "Eggs\r\r  \r4\r\r",
                 {{"Milk", 3}, {"Bread", 1}, {"Eggs", 4}}},
        EditCase{"MistypedAisleIsReadAgain", AddItems, kTwoItems, "Eggs\rfour\r4x\r4\rJam\r2\r\r",
                 {{"Milk", 3}, {"Bread", 1}, {"Eggs", 4}, {"Jam", 2}}, 2},
        EditCase{"IntoAnEmptyStore", AddItems, {}, "Eggs\r4\r\r", {{"Eggs", 4}}}),
    testing::CaseLabel{});

// The search takes the first item whose name matches exactly, so once the first Milk has become
// Oat milk, the same name finds the one in third place. In the no-match case each name is followed
// by two Enters, one to end it and one for the not-found message. "Milk " fails to match although
// the stored name is filled up with blanks, so the typed blank is not ignored. Enter at the new
// name leaves both name and aisle alone.
INSTANTIATE_TEST_SUITE_P(
    ChangeItem, ItemEditingTest,
    ::testing::Values(
        EditCase{"EmptyFirstNameRewritesTheSameItems", ChangeItem, kFourItems, "\r", kFourItems},
        EditCase{"TheItemKeepsItsPlace", ChangeItem, kFourItems, "Bread\rRye bread\r5\r\r",
                 {{"Milk", 3}, {"Rye bread", 5}, {"Milk", 7}, {"Tea", -2}}},
        EditCase{"OtherCapitalsOrABlankBeforeOrAfterDoNotMatch", ChangeItem, kFourItems,
                 "milk\r\rMILK\r\r Milk\r\rMilk \r\r\r", kFourItems},
        EditCase{"TheFirstOfTwoEqualNames", ChangeItem, kFourItems, "Milk\rOat milk\r4\r\r",
                 {{"Oat milk", 4}, {"Bread", 1}, {"Milk", 7}, {"Tea", -2}}},
        EditCase{"TheSameNameAgainFindsTheNext", ChangeItem, kFourItems, "Milk\rOat milk\r4\rMilk\rSoy milk\r8\r\r",
                 {{"Oat milk", 4}, {"Bread", 1}, {"Soy milk", 8}, {"Tea", -2}}},
        EditCase{"EnterAtNewItemLeavesTheItem", ChangeItem, kFourItems, "Tea\r\r\r", kFourItems},
        EditCase{"ANewNameMayEqualAnothers", ChangeItem, kFourItems, "Tea\rBread\r1\r\r",
                 {{"Milk", 3}, {"Bread", 1}, {"Milk", 7}, {"Bread", 1}}},
        EditCase{"ALongNewNameKeepsItsFirstFifteen", ChangeItem, kFourItems, "Tea\rEarl Grey tea leaves\r2\r\r",
                 {{"Milk", 3}, {"Bread", 1}, {"Milk", 7}, {"Earl Grey tea l", 2}}},
        EditCase{"MistypedNewAisleIsReadAgain", ChangeItem, kFourItems, "Tea\rGreen tea\r\rtwo\r2\r\r",
                 {{"Milk", 3}, {"Bread", 1}, {"Milk", 7}, {"Green tea", 2}}, 1},
        EditCase{"AFifteenCharacterNameIsFound", ChangeItem, {{"Chocolate chips", 6}},
                 "Chocolate chips\rChocolate bar\r6\r\r", {{"Chocolate bar", 6}}}),
    testing::CaseLabel{});

// Each deletion moves the later items up by one, and the next name is looked for in the shortened
// list. In the case of several, Bread, Tea and then the first Milk go, which leaves the Milk of
// aisle 7. A name that is not found needs one more Enter for its message, hence the three in the
// case of the empty store.
INSTANTIATE_TEST_SUITE_P(
    DeleteItem, ItemEditingTest,
    ::testing::Values(
        EditCase{"EmptyFirstNameRewritesTheSameItems", DeleteItem, kFourItems, "\r", kFourItems},
        EditCase{"TheFirstOfTwoEqualNamesAndTheRestMoveUp", DeleteItem, kFourItems, "Milk\r\r",
                 {{"Bread", 1}, {"Milk", 7}, {"Tea", -2}}},
        EditCase{"TheSameNameAgainDeletesTheNext", DeleteItem, kFourItems, "Milk\rMilk\r\r",
                 {{"Bread", 1}, {"Tea", -2}}},
        EditCase{"TheLastItem", DeleteItem, kFourItems, "Tea\r\r", {{"Milk", 3}, {"Bread", 1}, {"Milk", 7}}},
        EditCase{"OtherCapitalsOrABlankBeforeOrAfterDoNotMatch", DeleteItem, kFourItems,
                 "tea\r\rTEA\r\r Tea\r\rTea \r\r\r", kFourItems},
        EditCase{"SeveralInOneCall", DeleteItem, kFourItems, "Bread\rTea\rMilk\r\r", {{"Milk", 7}}},
        EditCase{"TheOnlyItem", DeleteItem, {{"Milk", 3}}, "Milk\r\r", {}},
        EditCase{"FromAnEmptyStore", DeleteItem, {}, "Milk\r\r\r", {}}),
    testing::CaseLabel{});

// A suite of its own because its tests are written with TEST_F and take no EditCase.
class ItemEditingFileTest : public testing::StoreFixture {};

TEST_F(ItemEditingFileTest, DeletingTheOnlyItemLeavesTheSixByteEmptyFile) {
  LoadShop({{"Milk", 3}});
  keys.PushKeys("Milk\r\r");
  DeleteItem(app, MasterCount, *shop, app.lists.MasterList);
  // Spelt out rather than built with DataFileBytes, which fixes the layout itself: a count line of
  // 3 bytes and a line with one blank of 3 more.
  EXPECT_EQ(ShopBytes(), std::string("0\r\n \r\n"));
  EXPECT_EQ(MasterCount, 0);
}

// Covers both ways to the full list: reaching the limit with an addition, and starting at it. The
// message appears in place of the next ITEM prompt, so the last Enter in each case answers the
// message and not an empty name.
TEST_F(ItemEditingFileTest, AddingStopsAtThreeHundredItemsAndSavesThem) {
  struct Case {
    int stored;             // items in the store before
    const char* typed;      // then Enter at the full-list message
    const char* lastName;   // of item 300 afterwards
  };
  // With 299 items there is room for one more, and "Last" becomes item 300. With 300 nothing can
  // be typed, and the single Enter answers the message shown at once.
  for (const Case& c : {Case{299, "Last\r1\r\r", "Last"}, Case{300, "\r", "Item 300"}}) {
    // Starts each pass with a new backend, so that the keys and frames of the pass before cannot
    // be mistaken for its own.
    keys = HeadlessBackend();
    std::vector<StoredItem> items;
    for (int i = 1; i <= c.stored; ++i) items.push_back({"Item " + std::to_string(i), 1});
    LoadShop(items);
    keys.PushKeys(c.typed);
    AddItems(app, MasterCount, *shop, app.lists.MasterList);
    EXPECT_EQ(keys.PendingKeys(), 0u) << c.stored;
    EXPECT_EQ(MasterCount, 300) << c.stored;
    EXPECT_EQ(app.lists.MasterList[300].Name.str(), Padded(c.lastName)) << c.stored;
    // Brings the expected items up to what the first case should have saved; the second case
    // expects the file to hold the same 300 as before.
    if (c.stored == 299) items.push_back({"Last", 1});
    EXPECT_EQ(ShopBytes(), DataFileBytes(items)) << c.stored;
    // Window 9's text region: columns 22 to 58, rows 11 to 14.
    EXPECT_EQ(testing::Rectangle(LastShown(), 22, 11, 58, 14),
              (std::vector<std::string>{"", "        The list is full: 300 items", "        Press ENTER to save it", ""}))
        << c.stored;
  }
}

}  // namespace
}  // namespace basket
