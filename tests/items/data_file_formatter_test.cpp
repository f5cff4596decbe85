/*
 * Checks the exact bytes FormatDataFile writes for a list: the count, a line holding one blank,
 * then a line per item with the name padded to fifteen characters and the aisle directly after it,
 * each line ended by CR LF. The same table runs in both directions, once formatting the items and
 * once parsing the bytes back, so writer and reader are held to one format.
 */
#include "items/data_file_formatter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "items/data_file_parser.h"
#include "items/name_forms.h"
#include "support/case_label.h"
#include "support/item_builders.h"

namespace basket {
namespace {

using testing::Entries;
using testing::FillList;
using testing::Item;

struct SaveBytesCase {
  std::string label;
  std::vector<ItemRec> items;
  std::string bytes;
  friend void PrintTo(const SaveBytesCase& each, std::ostream* out) { *out << each.label; }
};

class DataFileBytesTest : public ::testing::TestWithParam<SaveBytesCase> {};

TEST_P(DataFileBytesTest, WritesTheExactBytes) {
  ItemList list;
  FillList(list, GetParam().items);
  EXPECT_EQ(FormatDataFile(list, static_cast<int>(GetParam().items.size())), GetParam().bytes);
}

TEST_P(DataFileBytesTest, LoadsBackAsThePaddedItems) {
  ItemList list;
  const ParsedDataFile parsed = ParseDataFile(GetParam().bytes, list);
  std::vector<ItemRec> expected = GetParam().items;
  // The list may hold short names but the file holds padded ones, so Milk comes back with eleven
  // trailing blanks and the expectation must be padded too.
  for (ItemRec& item : expected) PadName(item.Name);
  EXPECT_EQ(Entries(list, parsed.itemsStored), expected);
}

// A fifteen-character name leaves no blank before the aisle, as in Chocolate chips7, so only the
// fixed width separates the two.
INSTANTIATE_TEST_SUITE_P(
    Lists, DataFileBytesTest,
    ::testing::Values(
        SaveBytesCase{"EmptyList", {}, std::string("\x30\x0D\x0A\x20\x0D\x0A", 6)},
        SaveBytesCase{"OneItem", {Item("Milk", 3)}, "1\r\n \r\nMilk           3\r\n"},
        SaveBytesCase{"FifteenCharacterName", {Item("Chocolate chips", 7)}, "1\r\n \r\nChocolate chips7\r\n"},
        SaveBytesCase{"NegativeAisles",
                      {Item("Ice cream", -4), Item("Freezer", -32768)},
                      "2\r\n \r\nIce cream      -4\r\nFreezer        -32768\r\n"},
        SaveBytesCase{"LargestAisle", {Item("Far end", 32767)}, "1\r\n \r\nFar end        32767\r\n"},
        SaveBytesCase{"NoAisleAndEmptyName", {Item("", 0)}, "1\r\n \r\n               0\r\n"},
        SaveBytesCase{"InnerAndLeadingBlanks",
                      {Item("Green  beans", 6), Item(" Salt", 11)},
                      "2\r\n \r\nGreen  beans   6\r\n Salt          11\r\n"},
        SaveBytesCase{"NamesAlreadyPadded",
                      {Item("Milk           ", 3), Item("Bread", 5), Item("Eggs", 4)},
                      "3\r\n \r\nMilk           3\r\nBread          5\r\nEggs           4\r\n"}),
    testing::CaseLabel());

TEST(DataFileBytesTest, OnlyEntriesUpToTheCountAreWritten) {
  ItemList list;
  FillList(list, {Item("Milk", 3), Item("Bread", 5), Item("Eggs", 4)});
  EXPECT_EQ(FormatDataFile(list, 1), "1\r\n \r\nMilk           3\r\n");
}

TEST(DataFileBytesTest, ThreeDigitCount) {
  ItemList list;
  for (int i = 1; i <= MaxItems; ++i) list[i] = Item("x", 1);
  const std::string bytes = FormatDataFile(list, MaxItems);
  EXPECT_EQ(bytes.substr(0, 8), "300\r\n \r\n");
  // Eight bytes of header, then 300 lines of 15 name characters, one aisle digit and CR LF: 8 +
  // 300 * 18 = 5408.
  EXPECT_EQ(bytes.size(), 8u + 300u * (15u + 1u + 2u));
}

// Counts 0 and MaxItems are the outermost ones accepted by the tests above; one step past either
// end throws.
TEST(DataFileBytesTest, ACountOutsideTheListIsRefused) {
  ItemList list;
  EXPECT_THROW((void)FormatDataFile(list, -1), std::out_of_range);
  EXPECT_THROW((void)FormatDataFile(list, MaxItems + 1), std::out_of_range);
}

}  // namespace
}  // namespace basket
