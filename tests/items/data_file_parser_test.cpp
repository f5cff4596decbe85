/*
 * Checks how ParseDataFile turns the bytes of a data file into list entries, and how
 * ParseItemCount reads the count alone. The parser takes the count, skips the rest of that line
 * and the whole second line, then reads for each item up to fifteen name characters and a number,
 * ignoring what follows on the line. It reports the count as written apart from the number of
 * entries stored, which stays between 0 and MaxItems. Missing data gives empty names and zeros,
 * while a malformed number ends the load with a RuntimeError.
 */
#include "items/data_file_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/integer_syntax.h"
#include "base/runtime_error.h"
#include "support/case_label.h"
#include "support/item_builders.h"

namespace basket {
namespace {

using testing::Entries;
using testing::Item;

// The size of items is the expected itemsStored, which can differ from countInFile: a count of -2
// goes with no items.
struct LoadCase {
  std::string label;
  std::string bytes;
  std::int32_t countInFile;
  std::vector<ItemRec> items;  // entries 1.. as loaded
  friend void PrintTo(const LoadCase& each, std::ostream* out) { *out << each.label; }
};

class DataFileLoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(DataFileLoadTest, LoadsTheItems) {
  const LoadCase& c = GetParam();
  ItemList list;
  const ParsedDataFile parsed = ParseDataFile(c.bytes, list);
  EXPECT_EQ(parsed.countInFile, c.countInFile);
  // A wrong number here stops the test, because the next line reads that many entries from the
  // list.
  ASSERT_EQ(parsed.itemsStored, static_cast<int>(c.items.size()));
  EXPECT_EQ(Entries(list, parsed.itemsStored), c.items);
  // The count read on its own must agree with the full load, even when it is negative or cut short
  // by Ctrl-Z.
  EXPECT_EQ(ParseItemCount(c.bytes), c.countInFile);
}

// Two ordinary items, reused by several cases below.
const std::string kTwoItems = "Milk           3\r\nBread          5\r\n";
// Names keep the padding they have in the file. Only a name cut off by a line end or the end of
// the data comes out shorter, as Tea does below.
const std::vector<ItemRec> kMilkAndBread = {Item("Milk           ", 3), Item("Bread          ", 5)};

// Aisles wrap to signed 16 bits, so 70000 becomes 70000 - 65536 = 4464 and 65535 becomes -1.
// Ctrl-Z ends the data wherever it stands, and items still owed by the count are then empty with
// aisle 0. Some literals are split after \x1A because the hexadecimal escape would otherwise
// swallow a following 2 or B.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, DataFileLoadTest,
    ::testing::Values(
        LoadCase{"EmptyFile", "", 0, {}},
        LoadCase{"EmptyList", "0\r\n \r\n", 0, {}},
        LoadCase{"TwoItems", "2\r\n \r\n" + kTwoItems, 2, kMilkAndBread},
        LoadCase{"BlanksAndEmptyLinesBeforeTheCount", "  \r\n\r\n\t 2\r\n \r\n" + kTwoItems, 2, kMilkAndBread},
        LoadCase{"TextAfterTheCount", "2 items\r\n \r\n" + kTwoItems, 2, kMilkAndBread},
        LoadCase{"LineTwoHoldsAnything", "2\r\n12x oops\r\n" + kTwoItems, 2, kMilkAndBread},
        LoadCase{"CountLargerThanTheLines",
                 "3\r\n \r\nMilk           3\r\n",
                 3,
                 {Item("Milk           ", 3), Item("", 0), Item("", 0)}},
        LoadCase{"CountSmallerThanTheLines", "1\r\n \r\n" + kTwoItems, 1, {Item("Milk           ", 3)}},
        LoadCase{"CountZeroWithLines", "0\r\n \r\n" + kTwoItems, 0, {}},
        LoadCase{"NegativeCountLoadsNothing", "-2\r\n \r\n" + kTwoItems, -2, {}},
        LoadCase{"FifteenCharacterName", "1\r\n \r\nChocolate chips7\r\n", 1, {Item("Chocolate chips", 7)}},
        LoadCase{"NegativeAisle", "1\r\n \r\nIce cream      -4\r\n", 1, {Item("Ice cream      ", -4)}},
        LoadCase{"InnerBlanks", "1\r\n \r\nGreen  beans   6\r\n", 1, {Item("Green  beans   ", 6)}},
        LoadCase{"BlanksBeforeTheAisle", "1\r\n \r\nSoap           \t  12\r\n", 1, {Item("Soap           ", 12)}},
        LoadCase{"TextAfterTheAisle", "1\r\n \r\nSoap           12 on sale\r\n", 1, {Item("Soap           ", 12)}},
        // "Tea" ends at the line end; its aisle is the first word of the next
        // line, whose rest is skipped.
        LoadCase{"ShortNameLinePutsTheReadingOutOfStep",
                 "2\r\n \r\nTea\r\n8 Coffee\r\nRice           9\r\n",
                 2,
                 {Item("Tea", 8), Item("Rice           ", 9)}},
        LoadCase{"CtrlZAtTheEnd", "2\r\n \r\n" + kTwoItems + "\x1A", 2, kMilkAndBread},
        LoadCase{"NothingAfterCtrlZIsRead", "2\r\n \r\n" + kTwoItems + "\x1AJunk 12x\r\n", 2, kMilkAndBread},
        LoadCase{"CtrlZEndsTheDataEarly",
                 "2\r\n \r\nMilk           3\r\n\x1A" "Bread          5\r\n",
                 2,
                 {Item("Milk           ", 3), Item("", 0)}},
        LoadCase{"CtrlZInsideTheCount", "1\x1A" "2\r\n \r\n" + kTwoItems, 1, {Item("", 0)}},
        LoadCase{"NoFinalLineEnd", "2\r\n \r\nMilk           3\r\nBread          5", 2, kMilkAndBread},
        LoadCase{"NameCutByTheEndOfTheData", "2\r\n \r\nMilk           3\r\nBre", 2,
                 {Item("Milk           ", 3), Item("Bre", 0)}},
        LoadCase{"CarriageReturnsWithoutLineFeeds", "2\r \rMilk           3\rBread          5\r", 2,
                 kMilkAndBread},
        // Files of other systems: LF alone and CR alone are line ends, as
        // CR LF is, in any mixture; an LF before a CR is a line end of its own.
        LoadCase{"LineFeedsAlone", "2\n \nMilk           3\nBread          5\n", 2, kMilkAndBread},
        LoadCase{"LineFeedsAloneEndShortNames", "2\n \nTea\n8\nRice\n9\n", 2, {Item("Tea", 8), Item("Rice", 9)}},
        LoadCase{"MixedLineEnds", "3\r\n \nMilk           3\rBread          5\r\nTea\n8\n", 3,
                 {Item("Milk           ", 3), Item("Bread          ", 5), Item("Tea", 8)}},
        LoadCase{"LineTwoEndedByALineFeedAlone", "1\nline two\nMilk           3\n", 1, {Item("Milk           ", 3)}},
        LoadCase{"LineFeedThenCarriageReturnAreTwoLineEnds", "1\n\rMilk           3\r\n", 1,
                 {Item("Milk           ", 3)}},
        LoadCase{"HexadecimalAisle", "2\r\n \r\nMilk           $1F\r\nBread          -$10\r\n", 2,
                 {Item("Milk           ", 31), Item("Bread          ", -16)}},
        LoadCase{"PlusSign", "+1\r\n \r\nMilk           +3\r\n", 1, {Item("Milk           ", 3)}},
        LoadCase{"AislesKeepTheirLowSixteenBits",
                 "3\r\n \r\nMilk           70000\r\nBread          65535\r\nEggs           -32769\r\n",
                 3,
                 {Item("Milk           ", 4464), Item("Bread          ", -1), Item("Eggs           ", 32767)}},
        LoadCase{"CountIsTakenAsWritten", "3\r\n \r\n" + kTwoItems, 3,
                 {Item("Milk           ", 3), Item("Bread          ", 5), Item("", 0)}},
        LoadCase{"ControlCharactersAreNameCharacters", "1\r\n \r\nA\tB\x01           4\r\n", 1,
                 {Item("A\tB\x01           ", 4)}}),
    testing::CaseLabel());

struct BadNumberCase {
  std::string label;
  std::string bytes;
  friend void PrintTo(const BadNumberCase& each, std::ostream* out) { *out << each.label; }
};

class DataFileBadNumberTest : public ::testing::TestWithParam<BadNumberCase> {};

TEST_P(DataFileBadNumberTest, EndsWithRuntimeError106) {
  ItemList list;
  try {
    (void)ParseDataFile(GetParam().bytes, list);
    // FAIL returns from the test without throwing, so the handler below sees only errors from the
    // parser.
    FAIL() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Code(), kInvalidNumericFormat);
    // The error names LoadDataFile although the test calls ParseDataFile, so renaming the parser
    // must leave this text alone.
    EXPECT_EQ(error.Location(), "LoadDataFile");
  }
}

// A number is the whole word up to a blank or line end, so 3a is refused while "12 on sale" loads
// as 12. In OutOfStepOntoAName the name stops at the end of Tea's line, and the word Coffee is
// then read as its aisle. BadSecondItem shows that one bad line fails the load even after a good
// one.
INSTANTIATE_TEST_SUITE_P(
    BadNumbers, DataFileBadNumberTest,
    ::testing::Values(BadNumberCase{"LetterStuckToTheAisle", "1\r\n \r\nMilk           3a\r\n"},
                      BadNumberCase{"LetterStuckToTheCount", "2x\r\n \r\n"},
                      BadNumberCase{"WordForACount", "two\r\n \r\n"},
                      BadNumberCase{"OutOfStepOntoAName", "2\r\n \r\nTea\r\nCoffee         8\r\n"},
                      BadNumberCase{"SignAlone", "1\r\n \r\nMilk           -\r\n"},
                      BadNumberCase{"DollarAlone", "1\r\n \r\nMilk           $\r\n"},
                      BadNumberCase{"HexDigitOutOfRange", "1\r\n \r\nMilk           $1G\r\n"},
                      BadNumberCase{"DecimalPoint", "1\r\n \r\nMilk           3.5\r\n"},
                      BadNumberCase{"BadSecondItem", "2\r\n \r\nMilk           3\r\nBread          five\r\n"}),
    testing::CaseLabel());

std::string ItemLines(int count) {
  std::string lines;
  for (int i = 1; i <= count; ++i) {
    std::string name = "Item " + std::to_string(i);
    // Padding to the full width makes the aisle start where the parser looks for it; after a
    // shorter name the aisle's digits would be read as part of the name.
    name.resize(NameLength, ' ');
    lines += name + std::to_string(i % 12) + "\r\n";
  }
  return lines;
}

TEST(DataFileCapacityTest, ACountAboveMaxItemsStoresOnlyMaxItems) {
  ItemList list;
  const ParsedDataFile parsed = ParseDataFile("400\r\n \r\n" + ItemLines(400), list);
  EXPECT_EQ(parsed.countInFile, 400);
  EXPECT_EQ(parsed.itemsStored, MaxItems);
  EXPECT_EQ(list[MaxItems], Item("Item 300       ", 300 % 12));
}

// The data ends right after the header, so the count alone drives the storing: it must stop at
// entry 300 and not run on to 32767.
TEST(DataFileCapacityTest, TheLargestCountWithoutItemsStaysWithinTheList) {
  ItemList list;
  const ParsedDataFile parsed = ParseDataFile("32767\r\n \r\n", list);
  EXPECT_EQ(parsed.countInFile, 32767);
  EXPECT_EQ(parsed.itemsStored, MaxItems);
  EXPECT_EQ(list[MaxItems], Item("", 0));
}

TEST(DataFileCapacityTest, ExactlyMaxItemsLoadWhole) {
  ItemList list;
  const ParsedDataFile parsed = ParseDataFile("300\r\n \r\n" + ItemLines(300), list);
  EXPECT_EQ(parsed.itemsStored, MaxItems);
  EXPECT_EQ(list[1], Item("Item 1         ", 1));
  EXPECT_EQ(list[MaxItems], Item("Item 300       ", 0));
}

// ParseItemCount passes on what is written, so 301 comes back although it is above MaxItems. Blank
// lines before the number are skipped, empty data counts as 0, and a malformed word throws as it
// does in the full load.
TEST(DataFileCountTest, PeekingTheCountReadsNoItems) {
  // The items are broken, but the count alone is read.
  EXPECT_EQ(ParseItemCount("301 \r\n \r\nMilk 3a\r\n"), 301);
  EXPECT_EQ(ParseItemCount("\r\n -1\r\n"), -1);
  EXPECT_EQ(ParseItemCount(""), 0);
  EXPECT_THROW((void)ParseItemCount("3a\r\n"), RuntimeError);
}

// In sixteen bits 65537 would become 1 and 65535 would become -1, so a huge count could pass for a
// small one. Numbers with too many digits stop at plus or minus kLargestWrittenValue instead of
// wrapping.
TEST(DataFileCountTest, TheCountIsNotReducedToSixteenBits) {
  struct Count {
    const char* word;
    std::int32_t asWritten;
  };
  for (const Count count : {Count{"65536", 65536}, Count{"65537", 65537}, Count{"-65535", -65535},
                            Count{"$10001", 65537}, Count{"$FFFF", 65535}, Count{"999999", 999999},
                            Count{"12345678901234567890", kLargestWrittenValue},
                            Count{"-12345678901234567890", -kLargestWrittenValue}}) {
    EXPECT_EQ(ParseItemCount(std::string(count.word) + "\r\n \r\n"), count.asWritten) << count.word;
  }
}

TEST(DataFileCountTest, ACountBeyondSixteenBitsStoresOnlyMaxItems) {
  ItemList list;
  const ParsedDataFile parsed = ParseDataFile("65537\r\n \r\n" + kTwoItems, list);
  EXPECT_EQ(parsed.countInFile, 65537);
  EXPECT_EQ(parsed.itemsStored, MaxItems) << "not the one item its low 16 bits would say";
  // Bread in entry 2 shows that reading went past the first item: a count of 65537 - 65536 = 1
  // would have stopped after Milk.
  EXPECT_EQ(list[2], Item("Bread          ", 5));
}

}  // namespace
}  // namespace basket
