// What the three editing operations show: their windows, prompts and colours,
// the values they show, and the not-found message of the change and deletion
// screens, row by row with the cursor.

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

using testing::ColourAt;
using testing::Rectangle;
using testing::StoredItem;
using testing::TrimmedRow;

using Operation = void (*)(App&, int&, StoreFile&, ItemList&);

// Holds two items named Milk and a negative aisle, so that the sign has to be shown in the change
// window.
const std::vector<StoredItem> kFourItems = {{"Milk", 3}, {"Bread", 1}, {"Milk", 7}, {"Tea", -2}};

// The three windows are 39 columns wide, columns 21 to 59; their text regions
// are columns 22 to 58.
constexpr int kLeft = 22;
constexpr int kRight = 58;

class ItemEditingScreensTest : public testing::StoreFixture {
 protected:
  // Runs the operation to its end with all its keys, including the Enter at an empty ITEM prompt
  // that leaves it. The tests look at the recorded waits afterwards, so typed must hold exactly
  // the keys the operation reads.
  void Run(Operation operation, std::string_view typed) {
    LoadShop(kFourItems);
    keys.PushKeys(typed);
    operation(app, MasterCount, *shop, app.lists.MasterList);
    EXPECT_EQ(keys.PendingKeys(), 0u);
  }
  // Cuts the text region out of one recorded wait and leaves the frame out. Blanks at the end of a
  // row are trimmed, so an empty row compares equal to "".
  [[nodiscard]] std::vector<std::string> Region(std::size_t wait, int top, int bottom) const {
    return Rectangle(ShownAt(wait), kLeft, top, kRight, bottom);
  }
  // The operation has closed its window: the cleared screen is back.
  void ExpectClearedScreen() const {
    // Looks at the live screen as the operation left it, whereas the other checks look at recorded
    // waits. It is therefore only meaningful after Run.
    EXPECT_EQ(Rectangle(program.screen, 1, 1, 80, 25), std::vector<std::string>(25, ""));
    EXPECT_EQ(program.windows.CurrentWindow, 0);
    for (std::uint8_t window : {WinItemAddition, WinItemChange, WinItemDeletion}) {
      EXPECT_FALSE(program.windows.IsOpen(window)) << int{window};
    }
  }
};

TEST_F(ItemEditingScreensTest, AdditionAsksForTheItemAndItsAisleInWindowNine) {
  Run(AddItems, "Eggs\r4\r\r");
  // Window 9: rows 10 to 15, text rows 11 to 14.
  const std::size_t aisleWait = WaitShowing("AISLE :");
  const ScreenMemory& aisle = ShownAt(aisleWait);
  EXPECT_NE(TrimmedRow(aisle, 10, 21, 59).find(" ITEM ADDITION "), std::string::npos);
  // The prompts are indented by 8 and so start in column 30; "AISLE : " takes 8 more, which puts
  // the typing in column 38.
  EXPECT_EQ(Region(aisleWait, 11, 14), (std::vector<std::string>{"", "        ITEM  : Eggs", "        AISLE :", ""}));
  EXPECT_EQ(ColourAt(aisle, 30, 12), 15);
  EXPECT_EQ(ColourAt(aisle, 38, 12), 14) << "the typing is yellow";
  EXPECT_EQ(ColourAt(aisle, 30, 13), 15);
  EXPECT_EQ(CursorAt(aisleWait), (CursorState{38, 13, true}));
  // Each key typed is a wait of its own. This one comes after the 4 was echoed and before Enter is
  // read, so the next wait shows what Enter led to.
  const std::size_t typedAisle = WaitShowing("AISLE : 4");
  EXPECT_EQ(ColourAt(ShownAt(typedAisle), 38, 13), 14);
  EXPECT_EQ(Region(typedAisle + 1, 11, 14), (std::vector<std::string>{"", "        ITEM  :", "", ""}))
      << "after the aisle's Enter the next item starts on a cleared window";
  EXPECT_EQ(CursorAt(typedAisle + 1), (CursorState{38, 12, true}));
  ExpectClearedScreen();
}

TEST_F(ItemEditingScreensTest, ChangeShowsTheAisleBeforeTheChangeWithItsSign) {
  Run(ChangeItem, "Tea\rGreen tea\r5\r\r");
  // Window 12: rows 9 to 16, text rows 10 to 15.
  const std::size_t aisleWait = WaitShowing("New Aisle     :");
  const ScreenMemory& aisle = ShownAt(aisleWait);
  EXPECT_NE(TrimmedRow(aisle, 9, 21, 59).find(" ITEM CORRECTION "), std::string::npos);
  EXPECT_EQ(Region(aisleWait, 10, 15), (std::vector<std::string>{"", "        ITEM  : Tea", "        New Item : Green tea",
                                                          "        Current Aisle : -2", "        New Aisle     :", ""}));
  // The typing starts where each label ends: column 38 after "ITEM  : ", 41 after "New Item : "
  // and 46 after the two aisle labels, which are equally long. Columns 46 and 47 of row 13 are the
  // "-2" of the current aisle, shown in yellow like the typing.
  EXPECT_EQ(ColourAt(aisle, 38, 11), 14);
  EXPECT_EQ(ColourAt(aisle, 30, 12), 15);
  EXPECT_EQ(ColourAt(aisle, 41, 12), 14);
  EXPECT_EQ(ColourAt(aisle, 30, 13), 15);
  EXPECT_EQ(ColourAt(aisle, 46, 13), 14);
  EXPECT_EQ(ColourAt(aisle, 47, 13), 14);
  EXPECT_EQ(ColourAt(aisle, 30, 14), 15);
  EXPECT_EQ(CursorAt(aisleWait), (CursorState{46, 14, true}));
  const std::size_t typedAisle = WaitShowing("New Aisle     : 5");
  EXPECT_EQ(ColourAt(ShownAt(typedAisle), 46, 14), 14);
  // Going back to the ITEM prompt clears all the rows, so neither the names nor the aisles of the
  // item just changed stay in view.
  EXPECT_EQ(Region(typedAisle + 1, 10, 15), (std::vector<std::string>{"", "        ITEM  :", "", "", "", ""}))
      << "after the aisle's Enter";
  ExpectClearedScreen();
}

TEST_F(ItemEditingScreensTest, EnterAtTheNewNameGoesStraightBackToTheItemPrompt) {
  // The first Enter ends the name Tea, the second declines the new name, and the third leaves at
  // the empty ITEM prompt. No aisle is asked for in between.
  Run(ChangeItem, "Tea\r\r\r");
  const std::size_t newName = WaitShowing("New Item :");
  EXPECT_EQ(Region(newName, 10, 15),
            (std::vector<std::string>{"", "        ITEM  : Tea", "        New Item :", "", "", ""}));
  EXPECT_EQ(Region(newName + 1, 10, 15), (std::vector<std::string>{"", "        ITEM  :", "", "", "", ""}))
      << "after Enter at the new name";
  EXPECT_EQ(CursorAt(newName + 1), (CursorState{38, 11, true}));
}

TEST_F(ItemEditingScreensTest, DeletionShowsNothingForAnItemFoundAndShowsTheCursor) {
  Run(DeleteItem, "Tea\r\r");
  // Window 13: rows 11 to 15, text rows 12 to 14.
  EXPECT_NE(TrimmedRow(ShownAt(0), 11, 21, 59).find(" ITEM DELETION "), std::string::npos);
  // The wait found is the one with the whole name typed; one later, Enter has been read and the
  // item deleted without a message.
  const std::size_t afterTea = WaitShowing("ITEM  : Tea") + 1;
  EXPECT_EQ(Region(afterTea, 12, 14), (std::vector<std::string>{"", "        ITEM  :", ""})) << "after Tea's Enter";
  EXPECT_EQ(CursorAt(afterTea), (CursorState{38, 13, true}));
  ExpectClearedScreen();
  // The deletion hides the cursor while its not-found message waits, so the normal shape has to be
  // back when it ends.
  EXPECT_EQ(program.screen.CursorShape(), kCursorShapeNormal);
}

// One screen that can report a missing item, with the places where its message, its cursor and the
// typed echo are expected. All rows and columns are those of the whole screen, counted from 1, not
// of the window.
struct NotFoundCase {
  std::string label;
  Operation operation;
  int top, bottom;                    // the window's text rows
  std::vector<std::string> rows;      // while the message waits for Enter
  CursorState waiting;                // the cursor then
  int messageRow;                     // the screen row of "   Item NOT Found ..."
  std::string echoRow;                // the row that shows "ok" typed before Enter
  int echoRowNumber;
  CursorState nextPrompt;             // the cursor at the ITEM prompt that follows
  friend void PrintTo(const NotFoundCase& each, std::ostream* out) { *out << each.label; }
};

class NotFoundTest : public ItemEditingScreensTest, public ::testing::WithParamInterface<NotFoundCase> {};

TEST_P(NotFoundTest, SaysSoAndWaitsForEnterThenAsksAgainOnAClearedWindow) {
  const NotFoundCase& c = GetParam();
  // The small m is enough to miss both items named Milk. Then "ok" and Enter are typed at the
  // message, and the last Enter leaves at the ITEM prompt.
  Run(c.operation, "milk\rok\r\r");
  const std::size_t message = WaitShowing("Item NOT Found");
  EXPECT_EQ(Region(message, c.top, c.bottom), c.rows);
  EXPECT_EQ(CursorAt(message), c.waiting);
  const ScreenMemory& shown = ShownAt(message);
  // The message is indented by 3 from column 22: "Item" starts in 25, NOT takes 30 to 32 and
  // "Found" starts in 34. The blank in column 33 is written in red along with NOT. The line below
  // is indented by 6 and so starts in 28.
  EXPECT_EQ(ColourAt(shown, 25, c.messageRow), 15);
  EXPECT_EQ(ColourAt(shown, 30, c.messageRow), 12) << "NOT is light red";
  EXPECT_EQ(ColourAt(shown, 33, c.messageRow), 12);
  EXPECT_EQ(ColourAt(shown, 34, c.messageRow), 15);
  EXPECT_EQ(ColourAt(shown, 28, c.messageRow + 1), 15);
  // Two keys were echoed after the message appeared, so two waits later both letters are visible
  // and Enter has not been read yet.
  const std::size_t echoed = message + 2;  // "o" and "k" typed at the message
  EXPECT_EQ(TrimmedRow(ShownAt(echoed), c.echoRowNumber, kLeft, kRight), c.echoRow) << "what is typed is echoed";
  // Gives 6 rows for the change window and 3 for the deletion window. In both, the ITEM prompt
  // stands on the second text row.
  std::vector<std::string> cleared(static_cast<std::size_t>(c.bottom - c.top + 1), "");
  cleared[1] = "        ITEM  :";
  EXPECT_EQ(Region(echoed + 1, c.top, c.bottom), cleared) << "after the message's Enter";
  EXPECT_EQ(CursorAt(echoed + 1), c.nextPrompt);
  // Had "ok" been taken as a name or an answer, the saved items would differ.
  EXPECT_EQ(ShopBytes(), testing::DataFileBytes(kFourItems)) << "what was typed at the message is thrown away";
}

// Both screens write a blank row, the message and the Enter line below the ITEM row. The change
// window has six text rows and room for them, and waits in column 22 of the row beneath. The
// deletion window has only three, so it scrolls by two and the ITEM row is lost. Its cursor stays
// behind the 30 characters of the last line, in column 22 + 30 = 52, which is why "ok" is echoed
// right after "Again".
INSTANTIATE_TEST_SUITE_P(
    Screens, NotFoundTest,
    ::testing::Values(
        NotFoundCase{"ChangeWaitsOnTheNextRow",
                     ChangeItem,
                     10,
                     15,
                     {"", "        ITEM  : milk", "", "   Item NOT Found in Current List",
                      "      Press ENTER to Try Again", ""},
                     {22, 15, true},
                     13,
                     "ok",
                     15,
                     {38, 11, true}},
        NotFoundCase{"DeletionScrollsAndWaitsAfterTheTextWithTheCursorHidden",
                     DeleteItem,
                     12,
                     14,
                     {"", "   Item NOT Found in Current List", "      Press ENTER to Try Again"},
                     {52, 14, false},
                     13,
                     "      Press ENTER to Try Againok",
                     14,
                     {38, 13, true}}),
    testing::CaseLabel{});

}  // namespace
}  // namespace basket
