/*
 * Checks which item of a store MatchStoreItem picks for a name: an exact match first, then a match
 * ignoring case, provided that one spelling alone fits. Each case fills an ItemList from its own
 * items and compares the position found.
 */
#include "basketlist/stores/store_item_match.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/case_label.h"
#include "support/item_builders.h"

namespace basket::basketlist {
namespace {

using basket::testing::Item;

struct MatchCase {
  std::string label;
  std::vector<ItemRec> store;
  std::string name;
  // Positions count from 1; nullopt stands for no match or for more than one spelling.
  std::optional<int> position;
  friend void PrintTo(const MatchCase& each, std::ostream* os) { *os << each.label; }
};

class MatchStoreItemTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchStoreItemTest, FindsExactlyThenByTheOneNameIgnoringCase) {
  ItemList list;
  basket::testing::FillList(list, GetParam().store);
  EXPECT_EQ(MatchStoreItem(list, static_cast<int>(GetParam().store.size()), GetParam().name),
            GetParam().position);
}

// Items are found by their place here, so a new one belongs at the end.
const std::vector<ItemRec> kStore = {Item("Milk           ", 3), Item("milk", 4), Item("Bread", 1),
                                     Item("  Oats", 2), Item("Jam", 5), Item("JAM", 6), Item("Tea", 7),
                                     Item("Tea", 8)};

// "jAm" fits both Jam and JAM, so neither is chosen. "TEA" fits Tea twice, but that is one
// spelling, so the first, at 7, is taken.
INSTANTIATE_TEST_SUITE_P(
    Names, MatchStoreItemTest,
    ::testing::Values(MatchCase{"ExactWinsOverOtherSpellings", kStore, "milk", 2},
                      MatchCase{"ExactPadded", kStore, "Milk", 1},
                      MatchCase{"OneSpellingIgnoringCase", kStore, "BREAD", 3},
                      MatchCase{"BlanksAroundTheStoredName", kStore, "oats", 4},
                      MatchCase{"TwoSpellingsIgnoringCase", kStore, "jAm", std::nullopt},
                      MatchCase{"OneSpellingTwiceIgnoringCase", kStore, "TEA", 7},
                      MatchCase{"EveryLetterFoldsToTheLast", {Item("PIZZA", 9)}, "pizza", 1},
                      MatchCase{"OnlyAsciiLettersFold", {Item("\x84pfel", 1)}, "\x8Epfel", std::nullopt},
                      MatchCase{"NoSuchName", kStore, "Eggs", std::nullopt},
                      MatchCase{"APartIsNoMatch", kStore, "Brea", std::nullopt},
                      MatchCase{"EmptyStore", {}, "Milk", std::nullopt}),
    basket::testing::CaseLabel());

}  // namespace
}  // namespace basket::basketlist
