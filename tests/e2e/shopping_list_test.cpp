// Processing a shopping list through the real program on a terminal, on a copy
// of the sample store: items found, one added to the store, one typed again
// and one ignored; the listing on the screen, then printed; the store's file
// holds the addition from the moment it is made.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pc_colour.h"
#include "session_fixture.h"

namespace basket::e2e {
namespace {

// Window 6 (QUESTIONABLE ITEMS) holds its text in columns 22 to 58 of rows 11 to 17.
constexpr int kQuestionableRow1 = 11;
constexpr int kTextColumn = 22;
constexpr int kTextWidth = 37;

class ShoppingList : public SessionTest {
 protected:
  [[nodiscard]] std::string WindowRow(int row) const {
    std::string text = Screen().Text(kQuestionableRow1 - 1 + row, kTextColumn, kTextWidth);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  [[nodiscard]] ::testing::AssertionResult WindowRowReads(int row, std::string_view text) {
    return Reads("window row " + std::to_string(row), [this, row] { return WindowRow(row); }, std::string(text));
  }
  // The questionable item shown with its three choices.
  void ExpectQuestionable(std::string_view name) {
    EXPECT_TRUE(WindowRowReads(2, "           " + std::string(name)));
    EXPECT_TRUE(WindowRowReads(4, "           (A)dd to Master"));
    EXPECT_TRUE(WindowRowReads(5, "           (E)dit Item"));
    EXPECT_TRUE(WindowRowReads(6, "           (I)gnore"));
    EXPECT_TRUE(ForegroundIs(12, 33, pc::kLightRed));
    EXPECT_TRUE(ForegroundIs(14, 34, pc::kYellow));
    EXPECT_TRUE(ForegroundIs(14, 35, pc::kWhite));
    EXPECT_TRUE(CursorShows(false));
  }
  [[nodiscard]] std::filesystem::path Store() const { return directory_.Path() / "Sample.DAT"; }
};

TEST_F(ShoppingList, FoundAddedCorrectedAndIgnoredItemsEndInTheListing) {
  std::filesystem::copy_file(BASKET_SOURCE_DIR "/data/Sample.DAT", Store());
  const std::string sampleBefore = FileBytes(Store());
  Enter("1");
  Enter("Sample\r");
  ASSERT_TRUE(Sees("SHOPPING LIST ENTRY"));
  EXPECT_TRUE(CellsRead(13, kTextColumn, 17, "          ITEM : "));
  EXPECT_TRUE(CursorIs({13, 39, true}));
  Enter("Milk\rBananas\rJam\rChese\rCandles\r");
  EXPECT_TRUE(CellsRead(13, kTextColumn, 17, "          ITEM : ")) << "each name on a cleared window";
  Enter("\r");

  ASSERT_TRUE(Sees("QUESTIONABLE ITEMS"));
  ExpectQuestionable("Jam");
  Enter("a");
  ASSERT_TRUE(Sees("ITEM ADDITION"));
  EXPECT_TRUE(WindowRowReads(2, "        ITEM  : Jam"));
  EXPECT_TRUE(WindowRowReads(3, "        AISLE :"));
  EXPECT_TRUE(CursorIs({13, 38, true}));
  Enter("six\r");  // refused and typed again in the same place
  EXPECT_TRUE(WindowRowReads(3, "        AISLE :"));
  EXPECT_TRUE(CursorIs({13, 38, true}));
  Enter("6\r");
  const std::string withJam = "49" + sampleBefore.substr(2) + "Jam            6\r\n";
  EXPECT_TRUE(FileHolds(Store(), withJam)) << "the store's file is rewritten at once";

  ExpectQuestionable("Chese");
  Enter("e");
  ASSERT_TRUE(Sees("ITEM CORRECTION"));
  EXPECT_TRUE(WindowRowReads(2, "        ITEM  :"));
  Enter("Cheddar cheese\r");

  ExpectQuestionable("Candles");
  Enter("i");
  EXPECT_TRUE(WindowRowReads(7, "  Press ENTER to view processed list"));
  EXPECT_TRUE(CursorShows(false));
  Enter("\r");

  ASSERT_TRUE(Sees("Output to (S)creen or (P)rinter?"));
  Enter("s");
  EXPECT_TRUE(RowReads(5, ListedLine("Bananas", 1)));
  EXPECT_TRUE(RowReads(6, ""));
  EXPECT_TRUE(RowReads(7, ListedLine("Milk", 3)));
  EXPECT_TRUE(RowReads(8, ListedLine("Cheddar cheese", 3)));
  EXPECT_TRUE(RowReads(9, ""));
  EXPECT_TRUE(RowReads(10, ListedLine("Jam", 6)));
  EXPECT_TRUE(RowReads(11, "")) << "Candles is not listed";
  EXPECT_TRUE(ForegroundIs(10, 30, pc::kYellow));
  Enter("\r");
  ASSERT_TRUE(Sees("View List Again [Y/N]"));
  Enter("y");
  Enter("p");
  ASSERT_TRUE(Sees("View List Again [Y/N]"));
  EXPECT_TRUE(FileHolds(directory_.Path() / "LPT1",
                        "\f\r\n"
                        "                             Basketnavigator v2.0\r\n"
                        "  \r\n"
                        "                             Item           Aisle\r\n"
                        "                             --------------------\r\n" +
                            ListedLine("Bananas", 1) + "\r\n \r\n" + ListedLine("Milk", 3) + "\r\n" +
                            ListedLine("Cheddar cheese", 3) + "\r\n \r\n" + ListedLine("Jam", 6) + "\r\n"));
  Enter("n");
  ExpectQuitCleanly();
  EXPECT_TRUE(FileHolds(Store(), withJam));
}

}  // namespace
}  // namespace basket::e2e
