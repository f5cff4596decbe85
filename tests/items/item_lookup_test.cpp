#include "items/item_lookup.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "items/case_label.h"
#include "support/item_builders.h"

namespace basket {
namespace {

struct LookupCase {
  std::string label;
  std::string typed;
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

}  // namespace
}  // namespace basket
