/*
 * Pins the exact order in which the aisle sort leaves a list, ties included. Each case fills a
 * list from its items, sorts it and compares the joined one-letter names with a literal. As the
 * whole result is one string, a lost item shows up as well as a misplaced one.
 */
#include "items/aisle_sort.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/item_builders.h"

namespace basket {
namespace {

using testing::Item;

// Reads places 1 to count, as the list is filled from 1; a count of 0 gives the empty string.
std::string Names(const ItemList& list, int count) {
  std::string names;
  for (int i = 1; i <= count; ++i) names += list[i].Name.str();
  return names;
}

struct SortCase {
  const char* name;
  std::vector<ItemRec> items;
  const char* expected;  // the items' one-letter names in the order the sort leaves them
};
// Test names show the case, not its bytes.
void PrintTo(const SortCase& c, std::ostream* out) { *out << c.name; }

class SortTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortTest, LeavesTheItemsInTheOrderOfItsExactSteps) {
  ItemList list;
  testing::FillList(list, GetParam().items);
  const auto count = static_cast<int>(GetParam().items.size());
  SortItemsByAisle(list, count);
  EXPECT_EQ(Names(list, count), GetParam().expected);
}

// Ties need not keep their input order: WorkedExample expects D before C, both in aisle 1, where a
// stable sort would give ACDB.
INSTANTIATE_TEST_SUITE_P(
    Lists, SortTest,
    ::testing::Values(
        SortCase{"WorkedExample", {Item("A", 1), Item("B", 2), Item("C", 1), Item("D", 1)}, "ADCB"},
        SortCase{"NegativeZeroPositive",
                 {Item("A", 5), Item("B", -2), Item("C", 0), Item("D", -2), Item("E", 5)},
                 "BDCAE"},
        SortCase{"AllEqual", {Item("A", 4), Item("B", 4), Item("C", 4), Item("D", 4), Item("E", 4)}, "ABCDE"},
        SortCase{"AlreadySorted", {Item("A", 1), Item("B", 2), Item("C", 3), Item("D", 4)}, "ABCD"},
        SortCase{"Reversed", {Item("A", 3), Item("B", 2), Item("C", 1)}, "CBA"},
        SortCase{"SignedExtremes", {Item("A", 32767), Item("B", -32768), Item("C", 0)}, "BCA"},
        SortCase{"One", {Item("A", 7)}, "A"}, SortCase{"None", {}, ""}),
    [](const ::testing::TestParamInfo<SortCase>& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace basket
