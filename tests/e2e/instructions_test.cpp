// The instructions through the real program on a terminal: both pages from the
// top of the screen in the terminal's own colours, each waiting for Enter, then
// the main menu again.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "main_menu_screen.h"
#include "pc_colour.h"
#include "session_fixture.h"

namespace basket::e2e {
namespace {

class Instructions : public SessionTest {
 protected:
  [[nodiscard]] static std::string Padded(std::string text) { return text.append(80 - text.size(), ' '); }
  // The whole row, blanks and all, reads the text and blanks after it.
  [[nodiscard]] ::testing::AssertionResult LineReads(int row, std::string text) {
    return Reads("row " + std::to_string(row), [this, row] { return Screen().Line(row); }, Padded(std::move(text)));
  }

  // Every visible character of the screen in light grey, the colour the
  // program found the screen in: waits until no cell shows another colour.
  void ExpectUncoloured() {
    EXPECT_TRUE(Reads("the first cell in another colour", [this] { return FirstColouredCell(); }, std::string()));
  }
  [[nodiscard]] std::string FirstColouredCell() const {
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        if (Screen().Text(row, column, 1) == " ") continue;
        if (Screen().PcForeground(row, column) != pc::kLightGrey || Screen().PcBackground(row, column) != pc::kBlack) {
          return "row " + std::to_string(row) + ", column " + std::to_string(column) + ", " +
                 std::string(PcColourName(Screen().PcForeground(row, column))) + " on " +
                 std::string(PcColourName(Screen().PcBackground(row, column)));
        }
      }
    }
    return {};
  }
};

TEST_F(Instructions, BothPagesThenTheMainMenu) {
  Enter("i");
  EXPECT_TRUE(LineReads(1, "    Welcome to Basketnavigator v2.0!"));
  EXPECT_TRUE(LineReads(2, ""));
  EXPECT_TRUE(LineReads(12, "    To use Basketnavigator is really quite simply a matter of following the"));
  EXPECT_TRUE(LineReads(13, "prompts at each screen and making choices from a menu system.  First you are "));
  EXPECT_TRUE(LineReads(14, "shown the Main Menu of Basketnavigator.  At this point you must decide what you"));
  EXPECT_TRUE(LineReads(20, "    2) View a Current List -- this option allows you to view a current database"));
  EXPECT_TRUE(LineReads(23, "       you to Add, Change, or Delete an item from a current database."));
  EXPECT_TRUE(LineReads(24, ""));
  EXPECT_TRUE(LineReads(25, ""));
  EXPECT_TRUE(CursorIs({24, 1, true}));
  ExpectUncoloured();

  Enter("typed");
  EXPECT_TRUE(LineReads(24, "typed"));
  EXPECT_TRUE(LineReads(1, "    Welcome to Basketnavigator v2.0!")) << "the page does not scroll";
  Enter("\r");
  EXPECT_TRUE(LineReads(1, "    4) Create a New List -- this option allows you to create a new database to"));
  EXPECT_TRUE(LineReads(2, "       work from."));
  EXPECT_TRUE(LineReads(6, "database or enter Sample to view the example which should have been included "));
  EXPECT_TRUE(LineReads(9, "program will prompt you for specific entries depending on your choices."));
  for (int row = 10; row <= 25; ++row) EXPECT_TRUE(LineReads(row, ""));
  EXPECT_TRUE(CursorIs({10, 1, true}));
  ExpectUncoloured();

  session_.Type("\r");
  ASSERT_TRUE(main_menu::WaitUntilShown(session_)) << Screen().Dump();
  session_.Type("q");
  const auto status = session_.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->ShellStatus(), 0);
}

}  // namespace
}  // namespace basket::e2e
