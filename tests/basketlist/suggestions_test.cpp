/*
 * Checks the search for names close to a mistyped one, from the bottom up. The edit distance is
 * tried first, on pairs of UTF-32 strings in both argument orders. The search then runs on small
 * stores built in memory: their names are code-page bytes, the question is UTF-32 and the answers
 * are UTF-8.
 */
#include "basketlist/stores/suggestions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_label.h"

namespace basket::basketlist {
namespace {

struct DistanceCase {
  std::string label;
  std::u32string a;
  std::u32string b;
  // 0 and 1 are exact; 2 stands for every greater distance, as for cheese and CHEESE, where all
  // six letters differ.
  int distance;
  friend void PrintTo(const DistanceCase& each, std::ostream* os) { *os << each.label; }
};

class EditDistanceTest : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(EditDistanceTest, CountsUpToOneEdit) {
  EXPECT_EQ(EditDistanceUpToOne(GetParam().a, GetParam().b), GetParam().distance);
  EXPECT_EQ(EditDistanceUpToOne(GetParam().b, GetParam().a), GetParam().distance) << "both ways";
}

// A swap of neighbours is one edit, though CHEEES and CHEESE differ in two places; letters swapped
// from farther apart count as two.
INSTANTIATE_TEST_SUITE_P(
    Pairs, EditDistanceTest,
    ::testing::Values(DistanceCase{"Same", U"CHEESE", U"CHEESE", 0},
                      DistanceCase{"LetterMissing", U"CHESE", U"CHEESE", 1},
                      DistanceCase{"LetterMissingAtTheEnd", U"CHEES", U"CHEESE", 1},
                      DistanceCase{"LetterMissingAtTheStart", U"HEESE", U"CHEESE", 1},
                      DistanceCase{"LetterChanged", U"CHEASE", U"CHEESE", 1},
                      DistanceCase{"LastLetterChanged", U"CHEESY", U"CHEESE", 1},
                      DistanceCase{"NeighboursSwapped", U"CHEEES", U"CHEESE", 1},
                      DistanceCase{"FirstTwoSwapped", U"HCEESE", U"CHEESE", 1},
                      DistanceCase{"TwoChanged", U"CHAASE", U"CHEESE", 2},
                      DistanceCase{"SwapAndChange", U"HCEESY", U"CHEESE", 2},
                      DistanceCase{"FarNeighboursSwapped", U"EHEESC", U"CHEESE", 2},
                      DistanceCase{"TwoMissing", U"CHEE", U"CHEESE", 2},
                      DistanceCase{"CaseCounts", U"cheese", U"CHEESE", 2},
                      DistanceCase{"EmptyAndOne", U"", U"A", 1},
                      DistanceCase{"BothEmpty", U"", U"", 0},
                      DistanceCase{"BeyondTheCodePage", U"T\u20ACA", U"TEA", 1}),
    basket::testing::CaseLabel());

// Items are numbered from 1: the count is raised before the write, so no name goes into slot 0.
Store StoreOf(const std::vector<std::string>& names) {
  Store store;
  for (const std::string& name : names) {
    ++store.count;
    store.items[store.count].Name = name;
    store.items[store.count].Aisle = 1;
  }
  return store;
}

TEST(SuggestionSearchTest, SameButForCaseFirstThenOneEditInStoreOrderAtMostThree) {
  const Store store = StoreOf({"Teas", "Tee", "TEA", "Sea", "Tea", "Tan", "Pea"});
  // TEA and Tea differ only in case and go first. Teas, Tee, Sea and Pea are one edit away, but
  // one place is left and Teas is stored earliest.
  EXPECT_EQ(SuggestionSearch(store).Suggest(U"tea"), (std::vector<std::string>{"TEA", "Tea", "Teas"}));
  // Teas, TEA, Tea and Tan are all one edit from Tean, so store order decides and the limit drops
  // Tan.
  EXPECT_EQ(SuggestionSearch(store).Suggest(U"Tean"), (std::vector<std::string>{"Teas", "TEA", "Tea"}));
}

TEST(SuggestionSearchTest, ANameStoredTwiceIsOfferedOnce) {
  EXPECT_EQ(SuggestionSearch(StoreOf({"Jam", "Jam", "Yam"})).Suggest(U"JAM"),
            (std::vector<std::string>{"Jam", "Yam"}));
}

TEST(SuggestionSearchTest, BlanksAroundAndCodePageLettersAreHandled) {
  const Store store = StoreOf({"  Oats", "Caf\x82", "Milk"});
  // Counted as edits, the leading blanks would put this name out of reach; the answer still
  // carries them.
  EXPECT_EQ(SuggestionSearch(store).Suggest(U"OAT"), (std::vector<std::string>{"  Oats"}));
  EXPECT_EQ(SuggestionSearch(store).Suggest(U"cafe\u0301"), (std::vector<std::string>{}))
      << "two edits away: the combining accent is a character of its own";
  EXPECT_EQ(SuggestionSearch(store).Suggest(U"CAF\u00E9"), (std::vector<std::string>{"Caf\xC3\xA9"}));
  EXPECT_EQ(SuggestionSearch(store).Suggest(U"CAF\u00C9"), (std::vector<std::string>{"Caf\xC3\xA9"}))
      << "changed letter: only ASCII letters fold";
}

TEST(SuggestionSearchTest, NothingCloseGivesNothing) {
  EXPECT_TRUE(SuggestionSearch(StoreOf({"Milk", "Bread"})).Suggest(U"Cheese").empty());
  EXPECT_TRUE(SuggestionSearch(StoreOf({})).Suggest(U"Cheese").empty());
}

}  // namespace
}  // namespace basket::basketlist
