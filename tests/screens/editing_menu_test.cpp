/*
 * Drives the editing menu with queued keys and checks its screen, the choice it runs and the store
 * file. The fixture tests call EditingMenu for a single pass, in which done tells whether the user
 * has left, while the two EditingLoopTest cases go in through SelectDataFile and let the menu come
 * round until q. In those two, a callback at the waits changes the store file while the program
 * runs, so a save has to reconcile the list in memory with a file that is different or unreadable.
 */
#include "screens/editing_menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "screens/store_selection.h"
#include "support/case_label.h"
#include "support/item_builders.h"
#include "support/store_fixture.h"

namespace basket {
namespace {

using testing::ColourAt;
using testing::DataFileBytes;
using testing::StoredItem;
using testing::TrimmedRow;

// Milk is item 1 and Bread item 2 in the master list, which counts from 1. They are deliberately
// not in aisle order.
const std::vector<StoredItem> kTwoItems = {{"Milk", 3}, {"Bread", 1}};

class EditingMenuTest : public testing::StoreFixture {
 protected:
  // One pass of the menu on the store "Shop".
  bool ShowMenuOnce() {
    // Starts as false, so a true result can only have been set by EditingMenu through the
    // reference.
    bool done = false;
    EditingMenu(app, done, MasterCount, *shop);
    EXPECT_EQ(keys.PendingKeys(), 0u);
    return done;
  }
  // Window 11: columns 23 to 57, rows 8 to 18.
  [[nodiscard]] static std::vector<std::string> MenuWindow(const ScreenMemory& screen) {
    return testing::Rectangle(screen, 23, 8, 57, 18);
  }
};

TEST_F(EditingMenuTest, ShowsTheMenuInItsColoursAndWaitsAfterThePrompt) {
  LoadShop(kTwoItems);
  keys.PushKey('Q');
  (void)ShowMenuOnce();
  const ScreenMemory& menu = ShownAt(0);
  // Frames a row of the window: 33 columns of text between two border characters make the 35
  // columns from 23 to 57. A text longer than 33 would make the unsigned fill count wrap round.
  const auto inside = [](std::string text) { return "\xB3" + text.append(33 - text.size(), ' ') + "\xB3"; };
  EXPECT_EQ(MenuWindow(menu), (std::vector<std::string>{
                                  "\xDA" + std::string(9, '\xC4') + " EDITING MENU " + std::string(10, '\xC4') + "\xBF",
                                  inside(""),
                                  inside("       1. Add an Item"),
                                  inside("       2. Change an Item"),
                                  inside("       3. Delete an Item"),
                                  inside(""),
                                  inside("       Q. Quit to Main Menu"),
                                  inside(""),
                                  inside("       Your Selection -->"),
                                  inside(""),
                                  "\xC0" + std::string(33, '\xC4') + "\xD9",
                              }));
  // The text region starts in column 24 and the entries are indented by 7, so the key stands in
  // column 31 and the word after it in 34. The colours are sampled on both sides of each change:
  // "Change" ends in 39 and "an" starts in 41.
  EXPECT_EQ(ColourAt(menu, 23, 8), 1) << "the frame is blue";
  EXPECT_EQ(ColourAt(menu, 34, 8), 14) << "the title is yellow";
  for (int row : {10, 11, 12, 14}) EXPECT_EQ(ColourAt(menu, 31, row), 15) << row;  // "1." to "Q."
  EXPECT_EQ(ColourAt(menu, 34, 10), 14);  // "Add"
  EXPECT_EQ(ColourAt(menu, 38, 10), 15);  // "an"
  EXPECT_EQ(ColourAt(menu, 39, 11), 14);  // "Change"
  EXPECT_EQ(ColourAt(menu, 41, 11), 15);
  EXPECT_EQ(ColourAt(menu, 39, 12), 14);  // "Delete"
  EXPECT_EQ(ColourAt(menu, 41, 12), 15);
  EXPECT_EQ(ColourAt(menu, 37, 14), 12);  // "Quit"
  EXPECT_EQ(ColourAt(menu, 39, 14), 15);
  EXPECT_EQ(ColourAt(menu, 31, 16), 15);
  // The prompt takes columns 31 to 48; the cursor stands one blank after it.
  EXPECT_EQ(keys.Frames()[0].cursor, (CursorState{50, 16, true}));
}

TEST_F(EditingMenuTest, KeysNotOfferedAreIgnoredSilently) {
  LoadShop(kTwoItems);
  // The literal is split in two because "a" is a hexadecimal digit and would otherwise be read as
  // part of the \x1b escape.
  keys.PushKeys("x045 \r\x1b" "a");
  keys.PushExtended(scan::kDown);
  keys.PushExtended(scan::kF1);
  keys.PushKey('q');
  EXPECT_TRUE(ShowMenuOnce());
  // Eight plain keys make 8 waits, the two extended keys 2 each, and the final q one more: 8 + 4 +
  // 1 = 13.
  ASSERT_EQ(keys.Frames().size(), 13u);
  for (const auto& frame : keys.Frames()) {
    EXPECT_EQ(testing::Rectangle(frame.screen, 1, 1, 80, 25), testing::Rectangle(ShownAt(0), 1, 1, 80, 25));
    EXPECT_EQ(frame.cursor, (CursorState{50, 16, true}));
  }
  EXPECT_EQ(keys.Beeps(), 0);
  EXPECT_EQ(ShopBytes(), stored) << "Q writes nothing";
}

// Changes in memory that the file does not hold (a save the user left
// undone): the menu counts them under its prompt, and Q asks before they go.
struct UnsavedCase {
  std::string label;
  char answer;
  bool done;
  friend void PrintTo(const UnsavedCase& each, std::ostream* out) { *out << each.label; }
};

class UnsavedChangesTest : public EditingMenuTest, public ::testing::WithParamInterface<UnsavedCase> {};

TEST_P(UnsavedChangesTest, AreCountedAndDroppedOnlyWithTheUsersWord) {
  LoadShop(kTwoItems);
  // One altered item and one added item make the "2 changes" expected below. MasterCount has to go
  // up with the new entry, or the third place would not belong to the list.
  app.lists.MasterList[2].Aisle = 7;  // Bread changed
  app.lists.MasterList[3] = testing::Item("Jam", 4);
  ++MasterCount;
  keys.PushKey('Q');
  keys.AfterNextQuestion().PushKey(static_cast<std::uint8_t>(GetParam().answer));
  EXPECT_EQ(ShowMenuOnce(), GetParam().done);
  const ScreenMemory& menu = ShownAt(0);
  EXPECT_EQ(TrimmedRow(menu, 17, 24, 56), "       2 changes not saved");
  EXPECT_EQ(ColourAt(menu, 31, 17), 12) << "in light red";
  EXPECT_EQ(keys.Frames()[0].cursor, (CursorState{50, 16, true})) << "the cursor still after the prompt";
  // The question takes over row 17, where the count stood, so the menu above it stays in view.
  EXPECT_EQ(TrimmedRow(ShownAt(1), 17, 24, 56), "       Drop 2 changes? [Y/N]");
  EXPECT_EQ(ShopBytes(), stored) << "Q writes nothing";
  // Y only sets done. This pass does not put the list back to what the file holds, so the count is
  // 3 for both answers.
  EXPECT_EQ(MasterCount, 3) << "the changes stay in memory either way";
}

// Both answers run through the same body; they differ only in the value expected of done.
INSTANTIATE_TEST_SUITE_P(Answers, UnsavedChangesTest,
                         ::testing::Values(UnsavedCase{"YDropsThemAndLeaves", 'Y', true},
                                           UnsavedCase{"NStaysInTheMenu", 'N', false}),
                         testing::CaseLabel{});

TEST_F(EditingMenuTest, WithNothingUnsavedQLeavesAtOnceAndTheRowStaysBlank) {
  LoadShop(kTwoItems);
  keys.PushKey('Q');
  EXPECT_TRUE(ShowMenuOnce());
  EXPECT_EQ(TrimmedRow(ShownAt(0), 17, 24, 56), "");
}

struct MenuKeyCase {
  std::string label;
  char key;
  int titleRow;       // the screen row of the chosen window's title; 0 for Q
  std::string title;
  friend void PrintTo(const MenuKeyCase& each, std::ostream* out) { *out << each.label; }
};

class MenuKeyTest : public EditingMenuTest, public ::testing::WithParamInterface<MenuKeyCase> {};

TEST_P(MenuKeyTest, ClosesTheMenuAndRunsTheChoice) {
  const MenuKeyCase& c = GetParam();
  LoadShop(kTwoItems);
  keys.PushKey(static_cast<std::uint8_t>(c.key));
  // Without this Enter the operation would be left waiting at its ITEM prompt. Q opens no
  // operation and must not get one, as the key would stay pending and fail ShowMenuOnce.
  if (c.titleRow != 0) keys.PushLine("");  // an empty name ends the operation
  const bool done = ShowMenuOnce();
  // Holds for Q as well as for the operations, so the checks stand before the two kinds of case
  // part.
  EXPECT_FALSE(program.windows.IsOpen(WinEditingMenu));
  EXPECT_EQ(program.windows.CurrentWindow, 0);
  if (c.titleRow == 0) {
    EXPECT_TRUE(done);
    EXPECT_EQ(keys.Frames().size(), 1u);
    EXPECT_EQ(ShopBytes(), stored) << "Q writes nothing";
    return;
  }
  EXPECT_FALSE(done);
  const ScreenMemory& operation = FirstShowing(c.title);
  // Only the window's title row, columns 21 to 59, is searched, which ties the title to the window
  // it belongs to.
  EXPECT_NE(TrimmedRow(operation, c.titleRow, 21, 59).find(c.title), std::string::npos);
  EXPECT_EQ(TrimmedRow(operation, 16).find("Your Selection"), std::string::npos) << "the menu is gone";
  EXPECT_EQ(ShopBytes(), DataFileBytes(kTwoItems)) << "leaving the operation rewrites the file";
}

INSTANTIATE_TEST_SUITE_P(Keys, MenuKeyTest,
                         ::testing::Values(MenuKeyCase{"OneAddsItems", '1', 10, " ITEM ADDITION "},
                                           MenuKeyCase{"TwoChangesAnItem", '2', 9, " ITEM CORRECTION "},
                                           MenuKeyCase{"ThreeDeletesItems", '3', 11, " ITEM DELETION "},
                                           MenuKeyCase{"CapitalQuits", 'Q', 0, ""},
                                           MenuKeyCase{"SmallQQuitsToo", 'q', 0, ""}),
                         testing::CaseLabel{});

TEST(EditingLoopTest, RunsOperationsOnTheListInMemoryUntilQAndKeepsAnotherProgramsChange) {
  testing::TempDirectory folder;
  testing::WriteBytes(folder / "Shop.DAT", DataFileBytes(kTwoItems));
  // Declared before the program that takes it, so it is destroyed after it. The counter the
  // callback captures by reference must likewise live until SelectDataFile has returned.
  HeadlessBackend keys;
  Program program(keys, folder.Path());
  program.windows.InitWindows();
  DefineWindows(program.app);
  // Another program adds an item while the menu waits after the first
  // operation; the next operation's save applies this run's deletion to the
  // file as that program left it, and says so (Enter), and the last one is
  // made from the merged list in memory.
  int menusShown = 0;
  // The menu is recognised by its prompt on row 16. Every key queued for the menu is a valid
  // choice, so each showing is one wait and is counted once.
  keys.ActAtEachWait([&](const ScreenMemory& screen) {
    if (TrimmedRow(screen, 16, 24, 56) != "       Your Selection -->") return;
    if (++menusShown == 2) {
      // The file written here already holds the Eggs that the first operation saved, and adds
      // Other, which this program has not seen yet.
      testing::WriteBytes(folder / "Shop.DAT", DataFileBytes({{"Milk", 3}, {"Bread", 1}, {"Eggs", 4}, {"Other", 5}}));
    }
  });
  keys.PushLine("Shop");
  // Reads as menu key 1, the name, its aisle, and an empty name that ends the operation and saves.
  keys.PushKeys("1Eggs\r4\r\r");
  keys.PushKeys("3Milk\r\r");
  // Answers the notice that the file was changed elsewhere; without it the next key would be taken
  // there.
  keys.PushKeys("\r");
  // This finds Eggs in memory after the merge. The new name has exactly 15 characters, so nothing
  // of it is cut off.
  keys.PushKeys("2Eggs\rFree range eggs\r6\r\r");
  keys.PushKey('q');
  SelectDataFile(program.app, '3');
  EXPECT_EQ(keys.PendingKeys(), 0u);
  EXPECT_EQ(menusShown, 4) << "the menu comes back after each operation";
  // The trace: Milk, Bread, Eggs and Other, less Milk, with Eggs renamed and moved to aisle 6.
  // Other survives although this program never typed it.
  EXPECT_EQ(testing::ReadBytes(folder / "Shop.DAT"),
            DataFileBytes({{"Bread", 1}, {"Free range eggs", 6}, {"Other", 5}}));
}

// The file cannot be read when an addition is saved; the user leaves it so,
// and the menu says what is unsaved and asks at Q; N keeps the menu, and the
// next operation's save, once the file is mended, takes the addition along.
TEST(EditingLoopTest, AChangeLeftUnsavedIsCountedAskedAboutAndSavedNextTime) {
  testing::TempDirectory folder;
  testing::WriteBytes(folder / "Shop.DAT", DataFileBytes(kTwoItems));
  HeadlessBackend keys;
  Program program(keys, folder.Path());
  program.windows.InitWindows();
  DefineWindows(program.app);
  bool spoilt = false;
  bool noted = false;
  keys.ActAtEachWait([&](const ScreenMemory& screen) {
    // The deletion window shows an "ITEM  :" prompt too, so the flag is needed to spoil the file
    // during the addition only. Spoiling it again would upset the second save.
    if (!spoilt && testing::Shows(screen, "ITEM  :")) {
      // The record has an x where the aisle number belongs, after the name's 15 characters.
      testing::WriteBytes(folder / "Shop.DAT", "1\r\n \r\nMilk           x\r\n");
      spoilt = true;
    }
    // Remembers that the text was seen at one of the waits, as later screens no longer show it.
    noted = noted || testing::Shows(screen, "1 change not saved");
    // The mended file holds Milk and Bread but no Jam, so the Jam found at the end can only have
    // come from the list in memory.
    if (testing::Shows(screen, "Drop 1 change?")) testing::WriteBytes(folder / "Shop.DAT", DataFileBytes(kTwoItems));
  });
  keys.PushLine("Shop");
  keys.PushKeys("1Jam\r4\r\r");
  keys.AfterNextQuestion().PushKey('L');  // the unreadable file
  keys.PushKey('q');
  keys.AfterNextQuestion().PushKey('n');  // Drop 1 change?
  keys.PushKeys("3Milk\r\r");
  // No answer is queued after this q: the deletion's save took Jam along, nothing is unsaved, and
  // the menu leaves without asking.
  keys.PushKey('q');
  SelectDataFile(program.app, '3');
  EXPECT_EQ(keys.PendingKeys(), 0u);
  EXPECT_TRUE(noted);
  EXPECT_EQ(testing::ReadBytes(folder / "Shop.DAT"), DataFileBytes({{"Bread", 1}, {"Jam", 4}}));
}

}  // namespace
}  // namespace basket
