// Editing a store's list through the real program on a terminal: on a copy of
// the sample store an item is added, one changed and one deleted, and the file
// then holds exactly those changes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "main_menu_screen.h"
#include "pc_colour.h"
#include "program_under_test.h"
#include "scratch_directory.h"

namespace basket::e2e {
namespace {

// Binary mode keeps each CR LF as it is in the file, so the comparison at the end is byte for
// byte.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Changes the first match only. The assertion returns before replace could be called with npos,
// which would throw.
void Replace(std::string& text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// The editing menu is window 11 (columns 23 to 57, rows 8 to 18); the
// operations' windows have their text from column 22.
constexpr int kMenuText = 24;
constexpr int kOperationText = 22;
// Columns 22 to 58.
constexpr int kTextWidth = 37;

class Editing : public ::testing::Test {
 protected:
  void SetUp() override {
    // The members, the session among them, are built before SetUp runs. The copy is still in time,
    // since no store name has been typed yet.
    std::filesystem::copy_file(BASKET_SOURCE_DIR "/data/Sample.DAT", Sample());
    ASSERT_TRUE(main_menu::WaitUntilShown(session_)) << Screen().Dump();
  }

  // A failed assertion leaves only this helper, not the test that called it.
  void Enter(std::string_view typed) {
    session_.Type(typed);
    ASSERT_TRUE(session_.Settle()) << Screen().Dump();
  }
  [[nodiscard]] const VirtualTerminal& Screen() const { return session_.Screen(); }
  [[nodiscard]] std::string Text(int row, int column, int width) const {
    std::string text = Screen().Text(row, column, width);
    // For a row of blanks find_last_not_of gives npos, and npos + 1 is 0, so the whole text is
    // erased and the result is empty.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  [[nodiscard]] std::filesystem::path Sample() const { return directory_.Path() / "Sample.DAT"; }

  // The menu comes back once the operation's save is done, which may take a
  // while on a busy disk: wait for it rather than for silence.
  void ExpectMenu() {
    ASSERT_TRUE(session_.WaitUntil([](const VirtualTerminal& screen) {
      // The prompt is 25 characters from column 24, so it ends in column 48; the cursor stands at
      // 50, after one blank.
      return screen.Cursor() == CursorView{16, 50, true} && screen.Text(16, kMenuText, 25) == "       Your Selection -->";
    })) << Screen().Dump();
    EXPECT_NE(Text(8, 23, 35).find(" EDITING MENU "), std::string::npos) << Screen().Dump();
    EXPECT_EQ(Text(10, kMenuText, 33), "       1. Add an Item");
    EXPECT_EQ(Text(11, kMenuText, 33), "       2. Change an Item");
    EXPECT_EQ(Text(12, kMenuText, 33), "       3. Delete an Item");
    EXPECT_EQ(Text(14, kMenuText, 33), "       Q. Quit to Main Menu");
    EXPECT_EQ(Text(16, kMenuText, 33), "       Your Selection -->");
    // Seven blanks and "1. " put the first letter of "Add" in column 34, and row 14 has the Q of
    // "Quit" there.
    EXPECT_EQ(Screen().PcForeground(10, 34), pc::kYellow);
    EXPECT_EQ(Screen().PcForeground(14, 34), pc::kLightRed);
    EXPECT_EQ(Screen().Cursor(), (CursorView{16, 50, true}));
  }

  ScratchDirectory directory_;
  // Declared after directory_, so it is built when the directory exists and destroyed before it.
  PtySession session_{ProgramIn(directory_.Path())};
};

TEST_F(Editing, AddChangeAndDeleteOnTheSampleStoreThenQuit) {
  // Read before any edit; the same changes are made to this text at the end and compared with the
  // file.
  std::string expected = ReadFile(Sample());
  Enter("3");
  Enter("Sample\r");
  ExpectMenu();

  Enter("1");
  ASSERT_TRUE(Screen().Shows(" ITEM ADDITION ")) << Screen().Dump();
  Enter("Zucchini\r");
  EXPECT_EQ(Text(12, kOperationText, kTextWidth), "        ITEM  : Zucchini");
  // Column 38 is the Z: 22 plus the 16 characters of the indented label.
  EXPECT_EQ(Screen().PcForeground(12, 38), pc::kYellow);
  Enter("six\r");
  EXPECT_EQ(Text(13, kOperationText, kTextWidth), "        AISLE :") << "a mistyped aisle is taken away";
  // The first Enter ends the aisle, the second gives an empty item, which ends the additions.
  Enter("6\r\r");
  ExpectMenu();

  Enter("2");
  ASSERT_TRUE(Screen().Shows(" ITEM CORRECTION ")) << Screen().Dump();
  Enter("Milk\rSkim milk\r");
  EXPECT_EQ(Text(13, kOperationText, kTextWidth), "        Current Aisle : 3");
  EXPECT_EQ(Screen().PcForeground(13, 46), pc::kYellow);
  Enter("4\r\r");
  ExpectMenu();

  Enter("3");
  ASSERT_TRUE(Screen().Shows(" ITEM DELETION ")) << Screen().Dump();
  // The lower case t matters: this name is not found, while "Tea" below is.
  Enter("tea\r");
  EXPECT_EQ(Text(13, kOperationText, kTextWidth), "   Item NOT Found in Current List");
  EXPECT_EQ(Text(14, kOperationText, kTextWidth), "      Press ENTER to Try Again");
  // Column 30 is the N of "NOT".
  EXPECT_EQ(Screen().PcForeground(13, 30), pc::kLightRed);
  EXPECT_FALSE(Screen().Cursor().visible);
  Enter("\r");
  EXPECT_TRUE(Screen().Cursor().visible);
  Enter("Tea\r\r");
  ExpectMenu();

  Enter("q");
  ASSERT_TRUE(main_menu::WaitUntilShown(session_)) << Screen().Dump();
  // Typed without waiting for the screen to settle, because the program ends on this key.
  session_.Type("q");
  const auto status = session_.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->ShellStatus(), 0);

  // The line end in front ties the match to a whole line. The changed item keeps its place in the
  // file, and the number still starts after 15 characters.
  Replace(expected, "\r\nMilk           3\r\n", "\r\nSkim milk      4\r\n");
  // The match covers two line ends, so one is put back to keep the neighbouring lines apart.
  Replace(expected, "\r\nTea            7\r\n", "\r\n");
  // The added item comes last in the file.
  expected += "Zucchini       6\r\n";
  EXPECT_EQ(ReadFile(Sample()), expected);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory_.Path())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"Sample.DAT"}) << "no temporary file is left beside the store";
}

}  // namespace
}  // namespace basket::e2e
