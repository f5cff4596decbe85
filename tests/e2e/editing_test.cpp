// Editing a store's list through the real program on a terminal: on a copy of
// the sample store an item is added, one changed and one deleted, and the file
// then holds exactly those changes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "main_menu_screen.h"
#include "pc_colour.h"
#include "session_fixture.h"

namespace basket::e2e {
namespace {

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

class Editing : public SessionTest {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(BASKET_SOURCE_DIR "/data/Sample.DAT", Sample());
    SessionTest::SetUp();
  }

  [[nodiscard]] std::filesystem::path Sample() const { return directory_.Path() / "Sample.DAT"; }

  // The menu comes back once the operation's save is done, which may take a
  // while on a busy disk: wait for it rather than for silence.
  void ExpectMenu() {
    ASSERT_TRUE(AtTheEditingMenu());
    EXPECT_TRUE(Reads(
        "whether row 8 holds the title", [this] { return Text(8, 23, 35).find(" EDITING MENU ") != std::string::npos; },
        true));
    EXPECT_TRUE(TextReads(10, kMenuText, 33, "       1. Add an Item"));
    EXPECT_TRUE(TextReads(11, kMenuText, 33, "       2. Change an Item"));
    EXPECT_TRUE(TextReads(12, kMenuText, 33, "       3. Delete an Item"));
    EXPECT_TRUE(TextReads(14, kMenuText, 33, "       Q. Quit to Main Menu"));
    EXPECT_TRUE(TextReads(16, kMenuText, 33, "       Your Selection -->"));
    EXPECT_TRUE(ForegroundIs(10, 34, pc::kYellow));
    EXPECT_TRUE(ForegroundIs(14, 34, pc::kLightRed));
    EXPECT_TRUE(CursorIs({16, 50, true}));
  }
};

TEST_F(Editing, AddChangeAndDeleteOnTheSampleStoreThenQuit) {
  std::string expected = FileBytes(Sample());
  Enter("3");
  Enter("Sample\r");
  ExpectMenu();

  Enter("1");
  ASSERT_TRUE(Sees(" ITEM ADDITION "));
  Enter("Zucchini\r");
  EXPECT_TRUE(TextReads(12, kOperationText, kTextWidth, "        ITEM  : Zucchini"));
  EXPECT_TRUE(ForegroundIs(12, 38, pc::kYellow));
  Enter("six\r");
  EXPECT_TRUE(TextReads(13, kOperationText, kTextWidth, "        AISLE :")) << "a mistyped aisle is taken away";
  Enter("6\r\r");
  ExpectMenu();

  Enter("2");
  ASSERT_TRUE(Sees(" ITEM CORRECTION "));
  Enter("Milk\rSkim milk\r");
  EXPECT_TRUE(TextReads(13, kOperationText, kTextWidth, "        Current Aisle : 3"));
  EXPECT_TRUE(ForegroundIs(13, 46, pc::kYellow));
  Enter("4\r\r");
  ExpectMenu();

  Enter("3");
  ASSERT_TRUE(Sees(" ITEM DELETION "));
  Enter("tea\r");
  EXPECT_TRUE(TextReads(13, kOperationText, kTextWidth, "   Item NOT Found in Current List"));
  EXPECT_TRUE(TextReads(14, kOperationText, kTextWidth, "      Press ENTER to Try Again"));
  EXPECT_TRUE(ForegroundIs(13, 30, pc::kLightRed));
  EXPECT_TRUE(CursorShows(false));
  Enter("\r");
  EXPECT_TRUE(CursorShows(true));
  Enter("Tea\r\r");
  ExpectMenu();

  Enter("q");
  ASSERT_TRUE(main_menu::WaitUntilShown(session_)) << Screen().Dump();
  session_.Type("q");
  const auto status = session_.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->ShellStatus(), 0);

  Replace(expected, "\r\nMilk           3\r\n", "\r\nSkim milk      4\r\n");
  Replace(expected, "\r\nTea            7\r\n", "\r\n");
  expected += "Zucchini       6\r\n";
  EXPECT_TRUE(FileHolds(Sample(), expected));
  // Read once: the program has ended.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory_.Path())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"Sample.DAT"}) << "no temporary file is left beside the store";
}

}  // namespace
}  // namespace basket::e2e
