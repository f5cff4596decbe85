#include "screens/instructions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/case_label.h"
#include "support/store_fixture.h"

namespace basket {
namespace {

using testing::RowText;

// These are 23 rows, which leaves row 24 for the cursor and for what the user types. Blanks at the
// end of a row make no difference, because ExpectPage pads each row to the full width.
const std::vector<std::string> kPageOne = {
    "    Welcome to Basketnavigator v2.0!",
    "",
    "    Basketnavigator is meant for every shopper who keeps getting lost in the",
    "store, walking up and down the aisles in search of the items on the list and",
    "wishing for a road map of the place, or at least a list of the aisles where",
    "those items can be found.  Basketnavigator is a simple database designed with",
    "the shopper in mind.  You tell it which items you want to shop for and in",
    "which store you will be shopping, and it gives you back a listing of those",
    "items together with their aisle numbers.  That should make your life a great",
    "deal simpler.",
    "",
    "    To use Basketnavigator is really quite simply a matter of following the",
    "prompts at each screen and making choices from a menu system.  First you are ",
    "shown the Main Menu of Basketnavigator.  At this point you must decide what you",
    "wish to do with Basketnavigator:",
    "",
    "    1) Process a Shopping List -- this option allows you to enter a shopping ",
    "       list and receive the output of items and aisle numbers.",
    "",
    "    2) View a Current List -- this option allows you to view a current database",
    "",
    "    3) Edit a Current List -- this option will bring up the Edit Menu, allowing",
    "       you to Add, Change, or Delete an item from a current database.",
};

// Nine rows, so this page waits on row 10.
const std::vector<std::string> kPageTwo = {
    "    4) Create a New List -- this option allows you to create a new database to",
    "       work from.",
    "",
    "    After choosing one of the options, you will be prompted for the name of the",
    "DataFile you wish to work from.  This can be any name you choose for your",
    "database or enter Sample to view the example which should have been included ",
    "with this package.  You will have to choose Create a New List the first time ",
    "you wish to use Basketnavigator for your own database.  Beyond this, the ",
    "program will prompt you for specific entries depending on your choices.",
};

// Every cell of the screen: the page's rows from the top, blanks after each
// and below the page, all in window 0's colour of a fresh run (light grey on
// black), except what the user typed on the row where the page waits.
void ExpectPage(const ScreenMemory& screen, const std::vector<std::string>& page, const std::string& typed = "") {
  std::vector<std::string> rows = page;
  // The typed text belongs to the row right below the page: row 24 for page one, row 10 for page
  // two. It must be added before the resize fills up the remaining rows.
  rows.push_back(typed);
  rows.resize(ScreenMemory::kRows, "");
  for (int row = 1; row <= ScreenMemory::kRows; ++row) {
    // Screen rows count from 1, the vector from 0.
    std::string expected = rows[static_cast<std::size_t>(row - 1)];
    expected.resize(ScreenMemory::kColumns, ' ');
    EXPECT_EQ(RowText(screen, row), expected) << "row " << row;
    for (int column = 1; column <= ScreenMemory::kColumns; ++column) {
      if (testing::AttrAt(screen, column, row) == kLightGreyOnBlack) continue;
      ADD_FAILURE() << "attribute " << int{testing::AttrAt(screen, column, row)} << " at column " << column
                    << ", row " << row;
      // Stops at the first wrong colour; otherwise a page in the wrong colour would report up to
      // 80 x 25 = 2000 failures.
      return;
    }
  }
}

class InstructionsTest : public testing::StoreFixture {
 protected:
  // The main menu's I, the two pages, then Q.
  void ShowThroughTheMainMenu(std::string_view before, std::string_view atPageOne = "",
                              std::string_view atPageTwo = "") {
    keys.PushKeys(before);
    keys.PushKey('I');
    keys.PushKeys(atPageOne);
    // A page waits for a whole line, so Enter ends it even when text was typed first.
    keys.PushLine("");
    keys.PushKeys(atPageTwo);
    keys.PushLine("");
    keys.PushKey('Q');
    EXPECT_EQ(program.Run(), 0);
    EXPECT_EQ(keys.PendingKeys(), 0u);
  }
  // The waits at which each page first shows.
  [[nodiscard]] std::size_t FirstPage() const { return WaitShowing(kPageOne.front()); }
  // A page is found by its first row, which the other page does not contain.
  [[nodiscard]] std::size_t SecondPage() const { return WaitShowing(kPageTwo.front()); }
};

TEST_F(InstructionsTest, ShowsBothPagesCellForCellEachWaitingBelowItsText) {
  ShowThroughTheMainMenu("");
  ASSERT_EQ(keys.Frames().size(), 4u) << "the menu, the two pages, the menu";
  ExpectPage(ShownAt(FirstPage()), kPageOne);
  EXPECT_EQ(CursorAt(FirstPage()), (CursorState{1, 24, true}));
  ExpectPage(ShownAt(SecondPage()), kPageTwo);
  EXPECT_EQ(CursorAt(SecondPage()), (CursorState{1, 10, true}));
  EXPECT_EQ(testing::Rectangle(LastShown(), 1, 1, 80, 25), testing::Rectangle(ShownAt(0), 1, 1, 80, 25))
      << "the main menu is drawn again";
  // The cursor, too, must be back where it stood at the first showing of the menu.
  EXPECT_EQ(keys.Frames().back().cursor, CursorAt(0));
}

TEST_F(InstructionsTest, NoRowReachesTheLastColumnAndTheWelcomeIsOneParagraphOfEightRows) {
  ShowThroughTheMainMenu("");
  for (std::size_t page : {FirstPage(), SecondPage()}) {
    for (int row = 1; row <= ScreenMemory::kRows; ++row) {
      // Text may thus fill at most 79 of the 80 columns.
      EXPECT_EQ(ShownAt(page).At(ScreenMemory::kColumns, row).character, ' ') << "page " << page << ", row " << row;
    }
  }
  const ScreenMemory& welcome = ShownAt(FirstPage());
  // Looks at five characters only: the answer 4 means four blanks and then a letter. A deeper
  // indent would give npos.
  EXPECT_EQ(RowText(welcome, 3).substr(0, 5).find_first_not_of(' '), 4u) << "the paragraph is indented by 4";
  // Row 3 opens the paragraph and rows 4 to 10 continue it at the left edge, which makes eight
  // rows.
  for (int row = 4; row <= 10; ++row) EXPECT_NE(RowText(welcome, row)[0], ' ') << "row " << row;
  // The row reads "deal simpler.", 13 characters.
  EXPECT_LT(testing::TrimmedRow(welcome, 10).size(), 40u) << "the paragraph's last row is short";
  EXPECT_EQ(testing::TrimmedRow(welcome, 11), "");
}

TEST_F(InstructionsTest, TextTypedAtEitherPageIsShownThenIgnored) {
  ShowThroughTheMainMenu("", "next page", "menu");
  const std::size_t typedOne = WaitShowing("next page");
  ExpectPage(ShownAt(typedOne), kPageOne, "next page");
  // Nine characters typed from column 1 leave the cursor at column 10.
  EXPECT_EQ(CursorAt(typedOne), (CursorState{10, 24, true}));
  ExpectPage(ShownAt(SecondPage()), kPageTwo);
  // The search starts at the second page because page one has "menu system" in its own text and
  // would match first.
  ExpectPage(FirstShowing("menu", SecondPage()), kPageTwo, "menu");
  // The same menu as at the start shows that the typed words were not taken as menu choices.
  EXPECT_EQ(testing::Rectangle(LastShown(), 1, 1, 80, 25), testing::Rectangle(ShownAt(0), 1, 1, 80, 25));
}

struct BeforeCase {
  std::string label;
  std::string keys;  // typed on the main menu before I
  friend void PrintTo(const BeforeCase& each, std::ostream* out) { *out << each.label; }
};

class InstructionsAfterTest : public InstructionsTest, public ::testing::WithParamInterface<BeforeCase> {};

// The earlier work uses windows and colours of its own. ExpectPage checks the attribute of each
// cell, so a colour carried over to the pages would fail here even if the text were right.
TEST_P(InstructionsAfterTest, LookTheSameAsInAFreshRun) {
  LoadShop({{"Milk", 3}, {"Bread", 1}});
  // A printer that cannot take the printout: a folder where the device would be.
  std::filesystem::create_directory(folder / "LPT1");
  ShowThroughTheMainMenu(GetParam().keys);
  ExpectPage(ShownAt(FirstPage()), kPageOne);
  ExpectPage(ShownAt(SecondPage()), kPageTwo);
}

// Each script starts and ends at the main menu. In the last one Tea is not in the store, so its
// second Enter answers the not-found message and its third ends the change; that brings the
// message's colours into the run before the pages are shown.
INSTANTIATE_TEST_SUITE_P(
    Before, InstructionsAfterTest,
    ::testing::Values(BeforeCase{"PrinterFault", "2Shop\rP\rN"}, BeforeCase{"ScreenListing", "2Shop\rS\rN"},
                      BeforeCase{"NewList", "4Corner\rTea\r2\r\r"},
                      BeforeCase{"EditingEveryOperation", "3Shop\r1Eggs\r4\r\r2Tea\r\r\r3Milk\r\rq"}),
    testing::CaseLabel{});

}  // namespace
}  // namespace basket
