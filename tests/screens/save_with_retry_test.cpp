// Every save of a screen, made to fail: the failure is shown in the screen's
// window with its code and reason, Y saves again (the bytes on disk are the
// new list), and N leaves the old bytes: the editing menu's screens keep the
// changes unsaved, and where typed items would be dropped N asks first, and
// only Y to that ends the program with the run-time error of the save.

#include "screens/save_with_retry.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/runtime_error.h"
#include "items/save_data_file.h"
#include "screens/item_addition.h"
#include "screens/item_change.h"
#include "screens/item_deletion.h"
#include "screens/new_list.h"
#include "screens/shopping_list.h"
#include "support/case_label.h"
#include "support/store_fixture.h"

namespace basket {
namespace {

using testing::ColourAt;
using testing::DataFileBytes;
using testing::FileCall;
using testing::StoredItem;
using testing::TrimmedRow;

using Screen = void (*)(App&, int&, StoreFile&, ItemList&);

const std::vector<StoredItem> kShop = {{"Milk", 3}, {"Bread", 1}};

struct SavingScreen {
  std::string label;
  Screen run;
  std::string typed;               // the keys up to the save
  std::string afterSave;           // the keys the screen takes after it
  std::vector<StoredItem> saved;   // what the save writes
  // Where the message stands on the screen: its window's text columns and
  // the row of its first line.
  int left;
  int right;
  int top;
  friend void PrintTo(const SavingScreen& each, std::ostream* out) { *out << each.label; }
};

class SaveWithRetryTest : public testing::StoreFixture, public ::testing::WithParamInterface<SavingScreen> {
 protected:
  // The keys up to the save, each question's answer typed once the question
  // is asked, and the keys the screen takes after the save.
  void RunScreen(std::initializer_list<std::string_view> answers) {
    const SavingScreen& c = GetParam();
    LoadShop(kShop);
    keys.PushKeys(c.typed);
    for (const std::string_view answer : answers) keys.AfterNextQuestion().PushKeys(answer);
    keys.PushKeys(c.afterSave);
    c.run(app, MasterCount, *shop, app.lists.MasterList);
  }
  [[nodiscard]] std::string MessageRow(const ScreenMemory& screen, int line) const {
    return TrimmedRow(screen, GetParam().top + line, GetParam().left, GetParam().right);
  }
  // The waits at the question: the message's first line is on the screen.
  [[nodiscard]] std::vector<std::size_t> QuestionWaits() const {
    std::vector<std::size_t> waits;
    for (std::size_t wait = 0; wait < keys.Frames().size(); ++wait) {
      if (MessageRow(ShownAt(wait), 0) == "    Save error 101") waits.push_back(wait);
    }
    return waits;
  }
};

TEST_P(SaveWithRetryTest, ShowsTheFailureAndYSavesAgain) {
  files.FailOn(FileCall::kRename, ENOSPC, 0, 2);  // the disk is full twice, then space is freed
  RunScreen({"Y", "Y"});
  EXPECT_EQ(keys.PendingKeys(), 0u);
  EXPECT_EQ(ShopBytes(), DataFileBytes(GetParam().saved));

  const std::vector<std::size_t> waits = QuestionWaits();
  ASSERT_EQ(waits.size(), 2u) << "asked once for each failure";
  const ScreenMemory& asked = ShownAt(waits[0]);
  EXPECT_EQ(MessageRow(asked, 1), "    (No space left on device)");
  EXPECT_EQ(MessageRow(asked, 2), "    Not saved. Try again? [Y/N]");
  const int left = GetParam().left;
  const int top = GetParam().top;
  EXPECT_EQ(ColourAt(asked, left + 4, top), 12);
  EXPECT_EQ(ColourAt(asked, left + 4, top + 1), 12);
  EXPECT_EQ(ColourAt(asked, left + 4, top + 2), 15);
  EXPECT_EQ(ColourAt(asked, left + 27, top + 2), 14) << "Y";
  EXPECT_EQ(ColourAt(asked, left + 29, top + 2), 14) << "N";
  EXPECT_EQ(CursorAt(waits[0]), (CursorState{left + 31, top + 2, true}));
  for (const std::string& name : folder.Entries()) {
    EXPECT_TRUE(name == "Shop.DAT" || name == "LPT1") << name << " left behind";
  }
}

// The rename went through but the folder's sync failed after it: the file
// already holds this run's list when the user tries again, and the save
// must write it as it is, not merge it into itself.
TEST_P(SaveWithRetryTest, ASaveThatLandedBeforeItFailedIsWrittenOnceWhenTriedAgain) {
  files.FailOn(FileCall::kFsyncDirectory, EIO);
  try {
    RunScreen({"Y"});
  } catch (const KeysExhausted&) {
    ADD_FAILURE() << "the save tried again asked for more than the Y";
  }
  EXPECT_EQ(ShopBytes(), DataFileBytes(GetParam().saved));
  EXPECT_EQ(QuestionWaits().size(), 1u);
}

const SavingScreen kNewList{"NewList",
                            [](App& app, int&, StoreFile& store, ItemList&) { CreateNewList(app, store); },
                            "Tea\r4\r\r", "", {{"Tea", 4}}, 1, 80, 12};
const SavingScreen kShoppingListAddition{"ShoppingListAddition",
                                         [](App& app, int& count, StoreFile& store, ItemList& list) {
                                           EnterShoppingList(app, count, list, store);
                                         },
                                         "Jam\r\rA4\r", "\rPN", {{"Milk", 3}, {"Bread", 1}, {"Jam", 4}}, 22, 58, 13};
const SavingScreen kAddItems{"AddItems", AddItems, "Tea\r4\r\r", "", {{"Milk", 3}, {"Bread", 1}, {"Tea", 4}},
                             22, 58, 12};
const SavingScreen kChangeItem{"ChangeItem", ChangeItem, "Milk\rOat milk\r5\r\r", "", {{"Oat milk", 5}, {"Bread", 1}},
                               22, 58, 12};
const SavingScreen kDeleteItem{"DeleteItem", DeleteItem, "Milk\r\r", "", {{"Bread", 1}}, 22, 58, 12};

INSTANTIATE_TEST_SUITE_P(
    Screens, SaveWithRetryTest,
    ::testing::Values(
        // On window 0, under the closed window 4, in the middle of the screen.
        kNewList,
        // In window 6, rows 11 to 17.
        kShoppingListAddition,
        // Window 9, rows 11 to 14.
        kAddItems,
        // Window 12, rows 10 to 15.
        kChangeItem,
        // Window 13, rows 12 to 14: the message fills it.
        kDeleteItem),
    testing::CaseLabel());

// The editing menu's screens keep what the user changed in memory: N leaves
// it unsaved, for the menu to count and the next save to take along.
class KeptChangesRetryTest : public SaveWithRetryTest {};

TEST_P(KeptChangesRetryTest, NLeavesTheChangesUnsavedAndTheOldFile) {
  files.FailOn(FileCall::kRename, ENOSPC);
  RunScreen({"x\rN"});  // keys other than Y and N are ignored
  EXPECT_EQ(keys.PendingKeys(), 0u);
  EXPECT_EQ(ShopBytes(), stored);
  EXPECT_EQ(QuestionWaits().size(), 3u) << "the question waits through the ignored keys";
  EXPECT_EQ(UnsavedChanges(*shop, app.lists.MasterList, MasterCount), 1);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"Shop.DAT"});
}

INSTANTIATE_TEST_SUITE_P(Screens, KeptChangesRetryTest, ::testing::Values(kAddItems, kChangeItem, kDeleteItem),
                         testing::CaseLabel());

// A new list and an addition to the store's list have nowhere to keep their
// items but the file: N asks before they are dropped; Y to that ends the
// program with the save's run-time error, and N tries the save again.
class TypedItemsRetryTest : public SaveWithRetryTest {
 protected:
  [[nodiscard]] std::size_t DropWaits() const {
    std::size_t waits = 0;
    for (const HeadlessBackend::Frame& frame : keys.Frames()) waits += testing::Shows(frame.screen, " NOT SAVED ");
    return waits;
  }
};

TEST_P(TypedItemsRetryTest, YToDroppingThemEndsTheProgramWithTheSavesRunTimeError) {
  files.FailOn(FileCall::kRename, ENOSPC);
  try {
    RunScreen({"x\rN", "Y"});
    ADD_FAILURE() << "giving up was taken as a save";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Code(), kDiskWriteError);
    EXPECT_EQ(error.Message(), "Runtime error 101 at SaveDataFile.");
  }
  EXPECT_EQ(keys.PendingKeys(), GetParam().afterSave.size());
  EXPECT_EQ(ShopBytes(), stored);
  EXPECT_EQ(QuestionWaits().size(), 3u) << "the question waits through the ignored keys";
  EXPECT_EQ(DropWaits(), 1u);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"Shop.DAT"});
}

TEST_P(TypedItemsRetryTest, NToDroppingThemSavesAgain) {
  files.FailOn(FileCall::kRename, ENOSPC);  // once: space is freed meanwhile
  RunScreen({"N", "N"});
  EXPECT_EQ(keys.PendingKeys(), 0u);
  EXPECT_EQ(ShopBytes(), DataFileBytes(GetParam().saved));
  EXPECT_EQ(QuestionWaits().size(), 1u);
  EXPECT_EQ(DropWaits(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Screens, TypedItemsRetryTest, ::testing::Values(kNewList, kShoppingListAddition),
                         testing::CaseLabel());

class SaveWithRetryWindowTest : public testing::StoreFixture {};

TEST_F(SaveWithRetryWindowTest, AReasonTooLongForTheWindowIsCutInsideIt) {
  LoadShop(kShop);
  files.FailOn(FileCall::kStat, ELOOP);
  keys.PushKeys("Milk\r\r");
  keys.AfterNextQuestion().PushKey('Y');
  DeleteItem(app, MasterCount, *shop, app.lists.MasterList);
  const ScreenMemory& asked = FirstShowing("    Save error 3");
  EXPECT_EQ(TrimmedRow(asked, 12, 22, 58), "    Save error 3");
  EXPECT_EQ(TrimmedRow(asked, 13, 22, 58), "    (Too many levels of symbolic li)");
  EXPECT_EQ(TrimmedRow(asked, 14, 22, 58), "    Not saved. Try again? [Y/N]");
  EXPECT_EQ(ShopBytes(), DataFileBytes({{"Bread", 1}}));
}

TEST_F(SaveWithRetryWindowTest, AfterTheQuestionTheWindowIsClearedInItsOwnColourWithTheCursorBack) {
  LoadShop(kShop);
  app.windows.OpenWindow(WinItemAddition);
  app.console.SetColour(14);
  app.console.GoTo(5, 3);
  const std::uint8_t colour = app.console.TextAttr();
  files.FailOn(FileCall::kRename, ENOSPC);
  keys.AfterNextQuestion().PushKey('Y');
  SaveWithRetry(app, *shop, app.lists.MasterList, MasterCount, UnsavedWork::KeptInMemory());
  EXPECT_EQ(app.console.TextAttr(), colour);
  EXPECT_EQ(app.console.WhereX(), 5);
  EXPECT_EQ(app.console.WhereY(), 3);
  EXPECT_EQ(testing::Rectangle(program.screen, 22, 11, 58, 14), std::vector<std::string>(4, ""));
  EXPECT_EQ(ShopBytes(), DataFileBytes(kShop));
}

TEST_F(SaveWithRetryWindowTest, ASaveThatSucceedsAsksNothingAndLeavesTheWindowAlone) {
  LoadShop(kShop);
  app.windows.OpenWindow(WinItemAddition);
  app.console.Write("kept");
  SaveWithRetry(app, *shop, app.lists.MasterList, MasterCount, UnsavedWork::KeptInMemory());
  EXPECT_TRUE(keys.Frames().empty());
  EXPECT_EQ(TrimmedRow(program.screen, 11, 22, 58), "kept");
  EXPECT_EQ(ShopBytes(), DataFileBytes(kShop));
}

}  // namespace
}  // namespace basket
