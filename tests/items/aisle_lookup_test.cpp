/*
 * Pins down how an item is found by its typed name: FindFirstItem gives the 1-based position of
 * the first match and LookUpAisle gives that item's aisle, both returning 0 when nothing matches.
 * Each table case fills a list, runs both searches and checks that the list is unchanged. Two
 * further tests cover the count, which limits the search whatever lies behind it in the list, up
 * to a full list.
 */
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

// Aisle 0 is ambiguous, so a case needs the index too: Salt gives index 5 and aisle 0, while the
// unmatched Oats gives 0 and 0.
struct LookupCase {
  std::string label;
  std::vector<ItemRec> list;
  std::string name;  // as typed
  int index;         // of the item found, 0 for none
  std::int16_t aisle;
};

class AisleLookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(AisleLookupTest, FindsTheFirstItemOfExactlyThatNameAndItsAisle) {
  const LookupCase& c = GetParam();
  ItemList list;
  testing::FillList(list, c.list);
  const std::vector<ItemRec> before = testing::Entries(list, static_cast<int>(c.list.size()));
  EXPECT_EQ(FindFirstItem(list, static_cast<std::int16_t>(c.list.size()), c.name), c.index);
  EXPECT_EQ(LookUpAisle(list, static_cast<std::int16_t>(c.list.size()), c.name), c.aisle);
  EXPECT_EQ(testing::Entries(list, static_cast<int>(c.list.size())), before) << "the list is only read";
}

// Padded fifteen-character names stand beside unpadded ones, since the padding of a stored name
// must not matter: typed Milk finds the padded entry. Blanks that are typed do matter, so Milk
// with one trailing blank finds nothing.
const std::vector<ItemRec> kStore = {Item("Milk           ", 3), Item("Bread", 1), Item("Peanut butter  ", 6),
                                     Item("  Oats", 2), Item("Salt           ", 0), Item("Tea", -4)};

INSTANTIATE_TEST_SUITE_P(
    Names, AisleLookupTest,
    ::testing::Values(LookupCase{"PaddedName", kStore, "Milk", 1, 3},
                      LookupCase{"TrimmedName", kStore, "Bread", 2, 1},
                      LookupCase{"InnerBlank", kStore, "Peanut butter", 3, 6},
                      LookupCase{"NegativeAisle", kStore, "Tea", 6, -4},
                      LookupCase{"LeadingBlanksOfTheStoredNameCount", kStore, "  Oats", 4, 2},
                      LookupCase{"StoredLeadingBlanksNotTyped", kStore, "Oats", 0, 0},
                      LookupCase{"OtherLetterCase", kStore, "milk", 0, 0},
                      LookupCase{"AllCapitals", kStore, "BREAD", 0, 0},
                      LookupCase{"TypedTrailingBlank", kStore, "Milk ", 0, 0},
                      LookupCase{"TypedLeadingBlank", kStore, " Milk", 0, 0},
                      LookupCase{"BeginningOfAName", kStore, "Pea", 0, 0},
                      LookupCase{"LongerThanAName", kStore, "Milks", 0, 0},
                      LookupCase{"EmptyName", kStore, "", 0, 0},
                      LookupCase{"StoredWithAisleZero", kStore, "Salt", 5, 0},
                      LookupCase{"FirstOfTwoWins", {Item("Jam", 4), Item("Jam            ", 7)}, "Jam", 1, 4},
                      LookupCase{"FirstWinsEvenWithAisleZero", {Item("Jam", 0), Item("Jam", 7)}, "Jam", 1, 0},
                      LookupCase{"OnlyTheSecondMatches", {Item("jam", 4), Item("Jam", 7)}, "Jam", 2, 7},
                      LookupCase{"EmptyList", {}, "Milk", 0, 0}),
    testing::CaseLabel{});

// Jam sits in slot 2, so a count of 1 hides it and a count of 2 reveals it.
TEST(AisleLookupCountTest, ItemsBeyondTheCountAreNotConsidered) {
  ItemList list;
  testing::FillList(list, {Item("Milk", 3), Item("Jam", 4)});
  EXPECT_EQ(LookUpAisle(list, 1, "Jam"), 0);
  EXPECT_EQ(LookUpAisle(list, 0, "Milk"), 0);
  EXPECT_EQ(LookUpAisle(list, 2, "Jam"), 4);
}

TEST(AisleLookupCountTest, AFullListIsSearchedToItsLastSlot) {
  ItemList list;
  // Item3 and Item30 come earlier in the list, so a search content with the beginning of the typed
  // name would stop at slot 3 instead of 300.
  for (int i = 1; i <= MaxItems; ++i) list[i] = Item("Item" + std::to_string(i), static_cast<std::int16_t>(i));
  EXPECT_EQ(FindFirstItem(list, MaxItems, "Item300"), MaxItems);
  EXPECT_EQ(LookUpAisle(list, MaxItems, "Item300"), 300);
}

}  // namespace
}  // namespace basket
