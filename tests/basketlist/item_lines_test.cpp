// A store file one item a line, as git's diff shows it: each case a file's
// bytes and the text it gives, the count and line 2 shown only where they
// say something, and every line that is no item as it stands.

#include "basketlist/listings/item_lines.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_label.h"

namespace basket::basketlist {
namespace {

struct LinesCase {
  std::string label;
  std::string bytes;
  std::string text;
  friend void PrintTo(const LinesCase& each, std::ostream* os) { *os << each.label; }
};

class ItemLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(ItemLinesTest, ShowsEachLineAsThePersonReadingADiffNeedsIt) {
  EXPECT_EQ(ItemLinesText(GetParam().bytes), GetParam().text);
}

const std::string kMilk = "Milk           3\r\n";
const std::string kBread = "Bread          1\r\n";

INSTANTIATE_TEST_SUITE_P(
    Files, ItemLinesTest,
    ::testing::Values(
        LinesCase{"TheProgramsOwnFormat", "2\r\n \r\n" + kMilk + kBread, "Milk, aisle 3\nBread, aisle 1\n"},
        LinesCase{"AnEmptyList", "0\r\n \r\n", ""}, LinesCase{"AnEmptyFile", "", ""},
        // The code page's bytes as the characters the program shows, a
        // control character as its glyph, never as itself.
        LinesCase{"CodePageNames",
                  "2\r\n \r\nCr\x8Ame fra\x8C"
                  "che  2\r\nTab\tand\x1B"
                  "Esc    4\r\n",
                  "Cr\xC3\xA8me fra\xC3\xAE"
                  "che, aisle 2\nTab\xE2\x97\x8B"
                  "and\xE2\x86\x90"
                  "Esc, aisle 4\n"},
        LinesCase{"AFifteenCharacterNameAndANegativeAisle", "1\r\n \r\nChocolate chips-7\r\n",
                  "Chocolate chips, aisle -7\n"},
        LinesCase{"BlanksAndTextAroundTheAisleAsTheProgramReadsThem", "1\r\n \r\nMilk              3 extra\r\n",
                  "Milk, aisle 3\n"},
        LinesCase{"EveryLineEnd", "2\n \rMilk           3\nBread          1", "Milk, aisle 3\nBread, aisle 1\n"},
        LinesCase{"EmptyLinesAtTheEndAreNoItems", "1\r\n \r\n" + kMilk + "\r\n\r\n", "Milk, aisle 3\n"},
        // A hand resolution that kept both new lines under the count git merged.
        LinesCase{"ACountBelowTheItemLines", "1\r\n \r\n" + kMilk + kBread,
                  "count 1, 2 items\nMilk, aisle 3\nBread, aisle 1\n"},
        LinesCase{"ACountAboveTheItemLines", "3\r\n \r\n" + kMilk, "count 3, 1 item\nMilk, aisle 3\n"},
        LinesCase{"ACountThatIsNoNumber", "x2\r\n \r\n" + kMilk, "count x2, 1 item\nMilk, aisle 3\n"},
        LinesCase{"NoCount", "\r\n \r\n" + kMilk, "count none, 1 item\nMilk, aisle 3\n"},
        LinesCase{"ACodePageCount", "\x9C\r\n \r\n", "count \xC2\xA3, 0 items\n"},
        // The program skips line 2 whatever it holds: an item there shows as
        // the line it is.
        LinesCase{"ALine2ThatHoldsSomething", "1\r\n" + kBread + kMilk, "Bread          1\nMilk, aisle 3\n"},
        LinesCase{"ConflictMarkersAsTheyStand",
                  "3\r\n \r\n" + kMilk +
                      "<<<<<<< HEAD\r\nApricots       4\r\n=======\r\nBasil          7\r\n"
                      ">>>>>>> 0a1b2c3 (Basil)\r\n",
                  "count 3, 6 items\nMilk, aisle 3\n<<<<<<< HEAD\nApricots, aisle 4\n=======\nBasil, aisle 7\n"
                  ">>>>>>> 0a1b2c3 (Basil)\n"},
        LinesCase{"LinesThatAreNoItems", "3\r\n \r\nMilk 3\r\nSalt           x\r\nSugar          70000\r\n",
                  "Milk 3\nSalt           x\nSugar          70000\n"},
        LinesCase{"NothingAfterACtrlZ", "1\r\n \r\n" + kMilk + "\x1A", "Milk, aisle 3\n"},
        LinesCase{"BytesAfterACtrlZ", "1\r\n \r\n" + kMilk + "\x1A" + kBread,
                  "Milk, aisle 3\na Ctrl-Z, then 18 bytes that the program never reads\n"}),
    basket::testing::CaseLabel());

}  // namespace
}  // namespace basket::basketlist
