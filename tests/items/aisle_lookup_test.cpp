#include "items/aisle_lookup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "items/case_label.h"
#include "support/item_builders.h"

namespace basket {
namespace {

using testing::Item;

struct LookupCase {
  std::string label;
  std::vector<ItemRec> list;
  std::string name;  // as typed
  std::int16_t aisle;
};

class AisleLookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(AisleLookupTest, GivesTheAisleOfTheFirstItemOfExactlyThatName) {
  const LookupCase& c = GetParam();
  ItemList list;
  testing::FillList(list, c.list);
  const std::vector<ItemRec> before = testing::Entries(list, static_cast<int>(c.list.size()));
  EXPECT_EQ(LookUpAisle(list, static_cast<std::int16_t>(c.list.size()), c.name), c.aisle);
  EXPECT_EQ(testing::Entries(list, static_cast<int>(c.list.size())), before) << "the list is only read";
}

const std::vector<ItemRec> kStore = {Item("Milk           ", 3), Item("Bread", 1), Item("Peanut butter  ", 6),
                                     Item("  Oats", 2), Item("Salt           ", 0), Item("Tea", -4)};

INSTANTIATE_TEST_SUITE_P(
    Names, AisleLookupTest,
    ::testing::Values(LookupCase{"PaddedName", kStore, "Milk", 3},
                      LookupCase{"TrimmedName", kStore, "Bread", 1},
                      LookupCase{"InnerBlank", kStore, "Peanut butter", 6},
                      LookupCase{"NegativeAisle", kStore, "Tea", -4},
                      LookupCase{"LeadingBlanksOfTheStoredNameCount", kStore, "  Oats", 2},
                      LookupCase{"StoredLeadingBlanksNotTyped", kStore, "Oats", 0},
                      LookupCase{"OtherLetterCase", kStore, "milk", 0},
                      LookupCase{"AllCapitals", kStore, "BREAD", 0},
                      LookupCase{"TypedTrailingBlank", kStore, "Milk ", 0},
                      LookupCase{"TypedLeadingBlank", kStore, " Milk", 0},
                      LookupCase{"BeginningOfAName", kStore, "Pea", 0},
                      LookupCase{"LongerThanAName", kStore, "Milks", 0},
                      LookupCase{"EmptyName", kStore, "", 0},
                      LookupCase{"StoredWithAisleZero", kStore, "Salt", 0},
                      LookupCase{"FirstOfTwoWins", {Item("Jam", 4), Item("Jam            ", 7)}, "Jam", 4},
                      LookupCase{"FirstWinsEvenWithAisleZero", {Item("Jam", 0), Item("Jam", 7)}, "Jam", 0},
                      LookupCase{"OnlyTheSecondMatches", {Item("jam", 4), Item("Jam", 7)}, "Jam", 7},
                      LookupCase{"EmptyList", {}, "Milk", 0}),
    testing::CaseLabel{});

TEST(AisleLookupCountTest, ItemsBeyondTheCountAreNotConsidered) {
  ItemList list;
  testing::FillList(list, {Item("Milk", 3), Item("Jam", 4)});
  EXPECT_EQ(LookUpAisle(list, 1, "Jam"), 0);
  EXPECT_EQ(LookUpAisle(list, 0, "Milk"), 0);
  EXPECT_EQ(LookUpAisle(list, 2, "Jam"), 4);
}

TEST(AisleLookupCountTest, AFullListIsSearchedToItsLastSlot) {
  ItemList list;
  for (int i = 1; i <= MaxItems; ++i) list[i] = Item("Item" + std::to_string(i), static_cast<std::int16_t>(i));
  EXPECT_EQ(LookUpAisle(list, MaxItems, "Item300"), 300);
}

}  // namespace
}  // namespace basket
