// The instructions through the real program on a terminal: both pages from the
// top of the screen in the terminal's own colours, each waiting for Enter, then
// the main menu again.

#include <gtest/gtest.h>

#include <string>

#include "main_menu_screen.h"
#include "pc_colour.h"
#include "program_under_test.h"
#include "scratch_directory.h"

namespace basket::e2e {
namespace {

// Starts the program afresh for each test in a directory of its own. SetUp waits for the main
// menu, so the first key typed meets a program ready to read it.
class Instructions : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(main_menu::WaitUntilShown(session_)) << Screen().Dump(); }

  // Types the text as given, with no Enter key added, and waits for the screen to settle so that
  // the checks after it read a finished page.
  void Enter(std::string_view typed) {
    session_.Type(typed);
    ASSERT_TRUE(session_.Settle()) << Screen().Dump();
  }
  [[nodiscard]] const VirtualTerminal& Screen() const { return session_.Screen(); }
  [[nodiscard]] std::string Row(int row) const { return Screen().Line(row); }
  // The text must be at most 80 bytes: a longer one would make the unsigned subtraction wrap.
  [[nodiscard]] static std::string Padded(std::string text) { return text.append(80 - text.size(), ' '); }

  // Every visible character of the screen in light grey, the colour the
  // program found the screen in.
  void ExpectUncoloured() const {
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        // A blank shows no foreground, so its colours are not checked.
        if (Screen().Text(row, column, 1) == " ") continue;
        ASSERT_EQ(Screen().PcForeground(row, column), pc::kLightGrey) << "row " << row << ", column " << column;
        ASSERT_EQ(Screen().PcBackground(row, column), pc::kBlack) << "row " << row << ", column " << column;
      }
    }
  }

  // Must stay before session_, whose initialiser uses its path; it also outlives the session, as
  // members are destroyed in reverse order.
  ScratchDirectory directory_;
  PtySession session_{ProgramIn(directory_.Path())};
};

TEST_F(Instructions, BothPagesThenTheMainMenu) {
  Enter("i");
  EXPECT_EQ(Row(1), Padded("    Welcome to Basketnavigator v2.0!"));
  EXPECT_EQ(Row(2), Padded(""));
  EXPECT_EQ(Row(12), Padded("    To use Basketnavigator is really quite simply a matter of following the"));
  EXPECT_EQ(Row(13), Padded("prompts at each screen and making choices from a menu system.  First you are "));
  EXPECT_EQ(Row(14), Padded("shown the Main Menu of Basketnavigator.  At this point you must decide what you"));
  EXPECT_EQ(Row(20), Padded("    2) View a Current List -- this option allows you to view a current database"));
  EXPECT_EQ(Row(23), Padded("       you to Add, Change, or Delete an item from a current database."));
  EXPECT_EQ(Row(24), Padded(""));
  EXPECT_EQ(Row(25), Padded(""));
  // The text ends on row 23, and the program waits for Enter at the start of the next row.
  EXPECT_EQ(Screen().Cursor(), (CursorView{24, 1, true}));
  ExpectUncoloured();

  // Typed text is echoed at the waiting cursor and does not turn the page.
  Enter("typed");
  EXPECT_EQ(Row(24), Padded("typed"));
  EXPECT_EQ(Row(1), Padded("    Welcome to Basketnavigator v2.0!")) << "the page does not scroll";
  Enter("\r");
  EXPECT_EQ(Row(1), Padded("    4) Create a New List -- this option allows you to create a new database to"));
  EXPECT_EQ(Row(2), Padded("       work from."));
  EXPECT_EQ(Row(6), Padded("database or enter Sample to view the example which should have been included "));
  EXPECT_EQ(Row(9), Padded("program will prompt you for specific entries depending on your choices."));
  // The second page fills nine rows; blanks below show that the first page and the typed word are
  // gone.
  for (int row = 10; row <= 25; ++row) EXPECT_EQ(Row(row), Padded("")) << "row " << row;
  EXPECT_EQ(Screen().Cursor(), (CursorView{10, 1, true}));
  ExpectUncoloured();

  // Typed directly because WaitUntilShown does the waiting for the menu.
  session_.Type("\r");
  ASSERT_TRUE(main_menu::WaitUntilShown(session_)) << Screen().Dump();
  session_.Type("q");
  const auto status = session_.WaitForExit();
  // Stops the test here if the program has not exited, since the next line dereferences the
  // status.
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->ShellStatus(), 0);
}

}  // namespace
}  // namespace basket::e2e
