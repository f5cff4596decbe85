// What the three editing operations show: their windows, prompts and colours,
// the values they show, and the not-found message of the change and deletion
// screens, row by row with the cursor.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "items/case_label.h"
#include "screens/item_addition.h"
#include "screens/item_change.h"
#include "screens/item_deletion.h"
#include "support/store_fixture.h"

namespace basket {
namespace {

using testing::ColourAt;
using testing::Rectangle;
using testing::StoredItem;
using testing::TrimmedRow;

using Operation = void (*)(App&, std::int16_t&, const StoreFile&, ItemList&);

const std::vector<StoredItem> kFourItems = {{"Milk", 3}, {"Bread", 1}, {"Milk", 7}, {"Tea", -2}};

// The three windows are 39 columns wide, columns 21 to 59; their text regions
// are columns 22 to 58.
constexpr int kLeft = 22;
constexpr int kRight = 58;

class ItemEditingScreensTest : public testing::StoreFixture {
 protected:
  void Run(Operation operation, std::string_view typed) {
    LoadShop(kFourItems);
    keys.PushKeys(typed);
    operation(app, MasterCount, *shop, app.lists.MasterList);
    EXPECT_EQ(keys.PendingKeys(), 0u);
  }
  [[nodiscard]] std::vector<std::string> Region(std::size_t wait, int top, int bottom) const {
    return Rectangle(ShownAt(wait), kLeft, top, kRight, bottom);
  }
  // The operation has closed its window: the cleared screen is back.
  void ExpectClearedScreen() const {
    EXPECT_EQ(Rectangle(program.screen, 1, 1, 80, 25), std::vector<std::string>(25, ""));
    EXPECT_EQ(program.windows.CurrentWindow, 0);
    for (std::uint8_t window : {WinItemAddition, WinItemChange, WinItemDeletion}) {
      EXPECT_FALSE(program.windows.IsOpen(window)) << int{window};
    }
  }
};

TEST_F(ItemEditingScreensTest, AdditionAsksForTheItemAndItsAisleInWindowNine) {
  Run(AddItems, "Eggs\r4\r\r");
  // Window 9: rows 10 to 15, text rows 11 to 14. The fifth wait is at the aisle.
  const ScreenMemory& aisle = ShownAt(5);
  EXPECT_NE(TrimmedRow(aisle, 10, 21, 59).find(" ITEM ADDITION "), std::string::npos);
  EXPECT_EQ(Region(5, 11, 14), (std::vector<std::string>{"", "        ITEM  : Eggs", "        AISLE :", ""}));
  EXPECT_EQ(ColourAt(aisle, 30, 12), 15);
  EXPECT_EQ(ColourAt(aisle, 38, 12), 14) << "the typing is yellow";
  EXPECT_EQ(ColourAt(aisle, 30, 13), 15);
  EXPECT_EQ(keys.Frames()[5].cursor, (CursorState{38, 13, true}));
  EXPECT_EQ(ColourAt(ShownAt(6), 38, 13), 14);
  EXPECT_EQ(Region(7, 11, 14), (std::vector<std::string>{"", "        ITEM  :", "", ""}))
      << "the next item starts on a cleared window";
  EXPECT_EQ(keys.Frames()[7].cursor, (CursorState{38, 12, true}));
  ExpectClearedScreen();
}

TEST_F(ItemEditingScreensTest, ChangeShowsTheAisleBeforeTheChangeWithItsSign) {
  Run(ChangeItem, "Tea\rGreen tea\r5\r\r");
  // Window 12: rows 9 to 16, text rows 10 to 15. Wait 14 is at the new aisle.
  const ScreenMemory& aisle = ShownAt(14);
  EXPECT_NE(TrimmedRow(aisle, 9, 21, 59).find(" ITEM CORRECTION "), std::string::npos);
  EXPECT_EQ(Region(14, 10, 15), (std::vector<std::string>{"", "        ITEM  : Tea", "        New Item : Green tea",
                                                          "        Current Aisle : -2", "        New Aisle     :", ""}));
  EXPECT_EQ(ColourAt(aisle, 38, 11), 14);
  EXPECT_EQ(ColourAt(aisle, 30, 12), 15);
  EXPECT_EQ(ColourAt(aisle, 41, 12), 14);
  EXPECT_EQ(ColourAt(aisle, 30, 13), 15);
  EXPECT_EQ(ColourAt(aisle, 46, 13), 14);
  EXPECT_EQ(ColourAt(aisle, 47, 13), 14);
  EXPECT_EQ(ColourAt(aisle, 30, 14), 15);
  EXPECT_EQ(keys.Frames()[14].cursor, (CursorState{46, 14, true}));
  EXPECT_EQ(ColourAt(ShownAt(15), 46, 14), 14);
  EXPECT_EQ(Region(16, 10, 15), (std::vector<std::string>{"", "        ITEM  :", "", "", "", ""}));
  ExpectClearedScreen();
}

TEST_F(ItemEditingScreensTest, EnterAtTheNewNameGoesStraightBackToTheItemPrompt) {
  Run(ChangeItem, "Tea\r\r\r");
  EXPECT_EQ(Region(4, 10, 15), (std::vector<std::string>{"", "        ITEM  : Tea", "        New Item :", "", "", ""}));
  EXPECT_EQ(Region(5, 10, 15), (std::vector<std::string>{"", "        ITEM  :", "", "", "", ""}));
  EXPECT_EQ(keys.Frames()[5].cursor, (CursorState{38, 11, true}));
}

TEST_F(ItemEditingScreensTest, DeletionShowsNothingForAnItemFoundAndShowsTheCursor) {
  Run(DeleteItem, "Tea\r\r");
  // Window 13: rows 11 to 15, text rows 12 to 14.
  EXPECT_NE(TrimmedRow(ShownAt(0), 11, 21, 59).find(" ITEM DELETION "), std::string::npos);
  EXPECT_EQ(Region(4, 12, 14), (std::vector<std::string>{"", "        ITEM  :", ""}));
  EXPECT_EQ(keys.Frames()[4].cursor, (CursorState{38, 13, true}));
  ExpectClearedScreen();
  EXPECT_EQ(program.screen.CursorShape(), kCursorShapeNormal);
}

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
  Run(c.operation, "milk\rok\r\r");
  // Waits 0 to 4 take "milk" and Enter; wait 5 is the message's.
  EXPECT_EQ(Region(5, c.top, c.bottom), c.rows);
  EXPECT_EQ(keys.Frames()[5].cursor, c.waiting);
  EXPECT_EQ(ColourAt(ShownAt(5), 25, c.messageRow), 15);
  EXPECT_EQ(ColourAt(ShownAt(5), 30, c.messageRow), 12) << "NOT is light red";
  EXPECT_EQ(ColourAt(ShownAt(5), 33, c.messageRow), 12);
  EXPECT_EQ(ColourAt(ShownAt(5), 34, c.messageRow), 15);
  EXPECT_EQ(ColourAt(ShownAt(5), 28, c.messageRow + 1), 15);
  EXPECT_EQ(TrimmedRow(ShownAt(7), c.echoRowNumber, kLeft, kRight), c.echoRow) << "what is typed is echoed";
  std::vector<std::string> cleared(static_cast<std::size_t>(c.bottom - c.top + 1), "");
  cleared[1] = "        ITEM  :";
  EXPECT_EQ(Region(8, c.top, c.bottom), cleared);
  EXPECT_EQ(keys.Frames()[8].cursor, c.nextPrompt);
  EXPECT_EQ(ShopBytes(), testing::DataFileBytes(kFourItems)) << "what was typed at the message is thrown away";
}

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
