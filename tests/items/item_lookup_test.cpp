/*
 * Checks two searches by name over the counted front part of an item list. FindItem gives the
 * position of an equal name, or no value; LookUpAisle disregards the blanks that pad the end of a
 * stored name, though not those of the typed one, and gives the aisle, or 0 when nothing matches.
 * Both tell capitals from small letters and settle on the first match.
 */
#include "items/item_lookup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/case_label.h"
#include "support/item_builders.h"

namespace basket {
namespace {

struct LookupCase {
  std::string label;
  std::string typed;
  // The list in the test has five entries, and a smaller count hides the later ones: Jam in slot 5
  // is not found with a count of 4.
  int count;                     // entries searched
  std::optional<int> position;   // of the item found
  friend void PrintTo(const LookupCase& each, std::ostream* out) { *out << each.label; }
};

class FindItemTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(FindItemTest, FindsTheFirstExactlyEqualNameAmongTheCountedEntries) {
  ItemList list;
  testing::FillList(list, {testing::Item("Milk", 3), testing::Item("Bread", 1), testing::Item("Milk", 7),
                           testing::Item("Green  tea", 2), testing::Item("Jam", 4)});
  EXPECT_EQ(FindItem(list, GetParam().count, GetParam().typed), GetParam().position);
}

// Milk is in slots 1 and 3, so the answer 1 shows that the earlier one wins.
INSTANTIATE_TEST_SUITE_P(
    Names, FindItemTest,
    ::testing::Values(LookupCase{"Exact", "Bread", 5, 2}, LookupCase{"FirstOfTwo", "Milk", 5, 1},
                      LookupCase{"OtherCapitals", "milk", 5, std::nullopt},
                      LookupCase{"AllCapitals", "MILK", 5, std::nullopt},
                      LookupCase{"BlankBefore", " Milk", 5, std::nullopt},
                      LookupCase{"BlankAfter", "Milk ", 5, std::nullopt},
                      LookupCase{"APartOfTheName", "Mil", 5, std::nullopt},
                      LookupCase{"InnerBlanksCount", "Green tea", 5, std::nullopt},
                      LookupCase{"InnerBlanksAsStored", "Green  tea", 5, 4},
                      LookupCase{"PastTheCount", "Jam", 4, std::nullopt},
                      LookupCase{"LastCounted", "Jam", 5, 5},
                      LookupCase{"EmptyList", "Milk", 0, std::nullopt}),
    testing::CaseLabel{});

struct AisleCase {
  std::string label;
  std::vector<ItemRec> list;
  std::string name;  // as typed
  // 0 stands both for no match and for a match whose own aisle is 0, so the result alone cannot
  // tell the two apart.
  std::int16_t aisle;
};

class AisleLookupTest : public ::testing::TestWithParam<AisleCase> {};

TEST_P(AisleLookupTest, GivesTheAisleOfTheFirstItemOfExactlyThatName) {
  const AisleCase& c = GetParam();
  ItemList list;
  testing::FillList(list, c.list);
  // Copied before the lookup, so that a change to the list, such as padding trimmed in place, can
  // be noticed afterwards.
  const std::vector<ItemRec> before = testing::Entries(list, static_cast<int>(c.list.size()));
  EXPECT_EQ(LookUpAisle(list, static_cast<int>(c.list.size()), c.name), c.aisle);
  EXPECT_EQ(testing::Entries(list, static_cast<int>(c.list.size())), before) << "the list is only read";
}

// Milk, Peanut butter and Salt are padded to 15 characters and the others are not, since a lookup
// has to find either form.
const std::vector<ItemRec> kStore = {testing::Item("Milk           ", 3), testing::Item("Bread", 1), testing::Item("Peanut butter  ", 6),
                                     testing::Item("  Oats", 2), testing::Item("Salt           ", 0), testing::Item("Tea", -4)};

// "Milk " finds nothing although the stored name begins with those five characters, because the
// stored name is compared without its padding. With Jam at aisle 0 and again at aisle 7, the
// answer is 0: a match on aisle 0 ends the search too.
INSTANTIATE_TEST_SUITE_P(
    Names, AisleLookupTest,
    ::testing::Values(AisleCase{"PaddedName", kStore, "Milk", 3},
                      AisleCase{"TrimmedName", kStore, "Bread", 1},
                      AisleCase{"InnerBlank", kStore, "Peanut butter", 6},
                      AisleCase{"NegativeAisle", kStore, "Tea", -4},
                      AisleCase{"LeadingBlanksOfTheStoredNameCount", kStore, "  Oats", 2},
                      AisleCase{"StoredLeadingBlanksNotTyped", kStore, "Oats", 0},
                      AisleCase{"OtherLetterCase", kStore, "milk", 0},
                      AisleCase{"AllCapitals", kStore, "BREAD", 0},
                      AisleCase{"TypedTrailingBlank", kStore, "Milk ", 0},
                      AisleCase{"TypedLeadingBlank", kStore, " Milk", 0},
                      AisleCase{"BeginningOfAName", kStore, "Pea", 0},
                      AisleCase{"LongerThanAName", kStore, "Milks", 0},
                      AisleCase{"EmptyName", kStore, "", 0},
                      AisleCase{"StoredWithAisleZero", kStore, "Salt", 0},
                      AisleCase{"FirstOfTwoWins", {testing::Item("Jam", 4), testing::Item("Jam            ", 7)}, "Jam", 4},
                      AisleCase{"FirstWinsEvenWithAisleZero", {testing::Item("Jam", 0), testing::Item("Jam", 7)}, "Jam", 0},
                      AisleCase{"OnlyTheSecondMatches", {testing::Item("jam", 4), testing::Item("Jam", 7)}, "Jam", 7},
                      AisleCase{"EmptyList", {}, "Milk", 0}),
    testing::CaseLabel{});

TEST(AisleLookupCountTest, ItemsBeyondTheCountAreNotConsidered) {
  ItemList list;
  testing::FillList(list, {testing::Item("Milk", 3), testing::Item("Jam", 4)});
  EXPECT_EQ(LookUpAisle(list, 1, "Jam"), 0);
  EXPECT_EQ(LookUpAisle(list, 0, "Milk"), 0);
  EXPECT_EQ(LookUpAisle(list, 2, "Jam"), 4);
}

TEST(AisleLookupCountTest, AFullListIsSearchedToItsLastSlot) {
  ItemList list;
  // Each name carries its slot number, which is also its aisle, so the answer 300 can only come
  // from slot 300. The name looked up is fixed, and the test therefore relies on MaxItems being
  // 300.
  for (int i = 1; i <= MaxItems; ++i) list[i] = testing::Item("Item" + std::to_string(i), static_cast<std::int16_t>(i));
  EXPECT_EQ(LookUpAisle(list, MaxItems, "Item300"), 300);
}

}  // namespace
}  // namespace basket
