// Shopping lists as people write them (list marks, check boxes, quantities,
// the same item twice) sorted against a store, compared whole with the
// listing they give; and a Markdown listing read back giving the same one.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "basketlist/basketlist_run.h"
#include "support/case_label.h"

namespace basket::basketlist {
namespace {

using testing::DataFileBytes;
using testing::Outcome;
using testing::StoreFolder;

// Names that look like list marks or quantities ("7 Up", "A1 Sauce", "x2"),
// Markdown's special characters, a name ending in brackets, aisle 0.
const std::string kShop = DataFileBytes({{"Milk", 3},
                                         {"Bread", 2},
                                         {"7 Up", 5},
                                         {"A1 Sauce", 4},
                                         {"Salt & pepper", 6},
                                         {"Oats (large)", 1},
                                         {"Batteries x4", 8},
                                         {"Tea", 0},
                                         {"Eggs", 3}});
// A second store lets an item that Shop lacks be noted as "at Corner". "2 Cups" reads like two of
// something and is a name in this store alone.
const std::string kCorner = DataFileBytes({{"Jam", 9}, {"2 Cups", 4}});
// Both files are in the folder in each test, though the sorts name Shop only.
const std::map<std::string, std::string> kStores = {{"Shop.DAT", kShop}, {"Corner.DAT", kCorner}};

// Many spellings must come down to these two listings. The name is printed as the store writes it,
// whatever the list's letter case, and a quantity of one is not shown.
const std::string kMilk = "Aisle 3\n  Milk\n";
const std::string kTwoMilk = "Aisle 3\n  Milk x2\n";

// The status is 0 unless a case gives another; the cases with an item not found give 1. PrintTo
// keeps failure messages to the label.
struct LineCase {
  std::string label;
  std::string list;
  std::string listing;  // sort's text listing
  int status = 0;
  friend void PrintTo(const LineCase& each, std::ostream* os) { *os << each.label; }
};

class ListLineTest : public ::testing::TestWithParam<LineCase> {};

// The listing, the status and an empty standard error are compared together, so a warning about an
// odd line would fail the case too.
TEST_P(ListLineTest, GivesThisListing) {
  const StoreFolder folder(kStores);
  EXPECT_EQ(folder.Run({"sort", "Shop"}, GetParam().list), (Outcome{GetParam().status, GetParam().listing, ""}));
}

INSTANTIATE_TEST_SUITE_P(
    Marks, ListLineTest,
    ::testing::Values(LineCase{"Dash", "- Milk\n", kMilk}, LineCase{"Star", "* Milk\n", kMilk},
                      LineCase{"Plus", "+ Milk\n", kMilk}, LineCase{"Bullet", "\xE2\x80\xA2 Milk\n", kMilk},
                      LineCase{"Numbered", "1. Milk\n", kMilk}, LineCase{"NumberedWithBracket", "12) Milk\n", kMilk},
                      LineCase{"CheckBox", "[ ] Milk\n", kMilk}, LineCase{"DashCheckBox", "- [ ] Milk\n", kMilk},
                      LineCase{"NumberedCheckBox", "3. [ ] Milk\n", kMilk},
                      LineCase{"TabsAndBlanks", "\t-\t[ ]   Milk  \n", kMilk},
                      // A mark needs a blank after it.
                      LineCase{"DashStuckToTheName", "-Milk\n", "Not found\n  -Milk\n    maybe: Milk\n", 1},
                      LineCase{"MarksAloneAreNoItem", "- [ ]\n*\n", "No items.\n"}),
    basket::testing::CaseLabel());

// The quantity comes off even when the rest is in no store: "3 x jam jar" is listed as "jam jar
// x3" in the list's own spelling. Numbers outside the range, 0 and 10000 here, stay part of the
// name, as does an x with no blank before it. The 2 after the times sign is written \x32 because a
// plain 2 would be read into the hex escape before it.
INSTANTIATE_TEST_SUITE_P(
    Quantities, ListLineTest,
    ::testing::Values(
        LineCase{"Before", "2 milk\n", kTwoMilk}, LineCase{"BeforeWithX", "2 x milk\n", kTwoMilk},
        LineCase{"BeforeStuckToX", "2x milk\n", kTwoMilk}, LineCase{"BeforeWithTimes", "2 \xC3\x97 milk\n", kTwoMilk},
        LineCase{"After", "milk x2\n", kTwoMilk}, LineCase{"AfterWithABlank", "milk x 2\n", kTwoMilk},
        LineCase{"AfterWithTimes", "milk \xC3\x97\x32\n", kTwoMilk}, LineCase{"InBrackets", "milk (2)\n", kTwoMilk},
        LineCase{"WithMarks", "- [ ] Milk x12\n", "Aisle 3\n  Milk x12\n"},
        LineCase{"OfAnItemNotFound", "3 x jam jar\n", "Not found\n  jam jar x3\n", 1},
        // None of these is a quantity: the line is the name.
        LineCase{"Zero", "0 milk\n", "Not found\n  0 milk\n", 1},
        LineCase{"OverTheLargest", "10000 milk\n", "Not found\n  10000 milk\n", 1},
        LineCase{"XStuckToTheName", "milkx2\n", "Not found\n  milkx2\n", 1}),
    basket::testing::CaseLabel());

// The line without its marks is tried as a name before a quantity is looked for; otherwise "7 Up"
// would be seven of "Up". For "2 7 Up" the whole is no name, so the 2 comes off and "7 Up" is
// found. From "Batteries x4 x2" only the last part is taken, which leaves a name the store has.
INSTANTIATE_TEST_SUITE_P(
    WholeLineFirst, ListLineTest,
    ::testing::Values(
        LineCase{"ANameThatStartsWithADigit", "7 Up\n", "Aisle 5\n  7 Up\n"},
        LineCase{"ItsLetterCaseIgnored", "7 UP\n", "Aisle 5\n  7 Up\n"},
        LineCase{"AfterAMark", "- 7 Up\n", "Aisle 5\n  7 Up\n"},
        LineCase{"WithAQuantityBefore", "2 7 Up\n", "Aisle 5\n  7 Up x2\n"},
        LineCase{"LettersAndDigits", "3 x A1 Sauce\n", "Aisle 4\n  A1 Sauce x3\n"},
        LineCase{"ANameEndingLikeAQuantity", "Batteries x4\n", "Aisle 8\n  Batteries x4\n"},
        LineCase{"AndAQuantityAfterIt", "Batteries x4 x2\n", "Aisle 8\n  Batteries x4 x2\n"},
        LineCase{"ANameEndingInBrackets", "- [ ] Oats (large)\n", "Aisle 1\n  Oats (large)\n"},
        // Another store's name counts as well for an item this store lacks.
        LineCase{"AtAnotherStore", "2 Cups\n",
                 "Not found\n  2 Cups\n    at Corner: aisle 4\n", 1},
        LineCase{"EscapesUndone", "- [ ] Salt \\& pepper\n", "Aisle 6\n  Salt & pepper\n"}),
    basket::testing::CaseLabel());

// Lines for the same item are added up without regard to letter case: 1 + 1 + 2 + 3 gives Milk x7,
// and 1 + 2 + 1 gives jam x4 under its first spelling. A note from an earlier listing is removed
// before the name is looked up, so "Egs" gets its hint anew, while "Jm" loses a note that does not
// hold for it.
INSTANTIATE_TEST_SUITE_P(
    Lines, ListLineTest,
    ::testing::Values(
        LineCase{"SameItemAddedUp", "Milk\nmilk\n2 milk\n- [ ] MILK x3\nBread\n",
                 "Aisle 2\n  Bread\n\nAisle 3\n  Milk x7\n"},
        LineCase{"SameItemNotFoundAddedUp", "jam\n- Jam x2\nJAM\n",
                 "Not found\n  jam x4\n    at Corner: aisle 9\n", 1},
        LineCase{"BlankAndCommentLines", "\n# for Sunday\n   \n\t\nMilk\n#Bread\n", kMilk},
        LineCase{"NeverListedWithAQuantity", "2 tea\n", "Aisle 0, never listed by Basketnavigator\n  Tea x2\n"},
        LineCase{"NotesOfAListingTakenOff", "- [ ] Egs (maybe: Eggs)\n- [ ] Jm (at Corner: aisle 9)\n",
                 "Not found\n  Egs\n    maybe: Eggs\n  Jm\n", 1},
        // Brackets that are no listing's notes stay part of the name.
        LineCase{"OtherBracketsStay", "Cat food (at home)\n", "Not found\n  Cat food (at home)\n", 1}),
    basket::testing::CaseLabel());

struct TickedCase {
  std::string label;
  std::string list;
  std::string listing;  // sort's text listing, ticked lines left out
  int status;           // 1 where it has items not found
  int leftOut;          // how many, as standard error says
  std::string listingOfAll;  // with --include-ticked
  int statusOfAll = 0;
  friend void PrintTo(const TickedCase& each, std::ostream* os) { *os << each.label; }
};

class TickedLineTest : public ::testing::TestWithParam<TickedCase> {};

// A ticked line is in the basket already: left out, and counted on standard
// error, unless --include-ticked lists it as any other line.
TEST_P(TickedLineTest, IsLeftOutUnlessAskedFor) {
  const StoreFolder folder(kStores);
  const TickedCase& ticked = GetParam();
  const std::string said = ticked.leftOut == 0 ? ""
                           : "basketlist: standard input: " + std::to_string(ticked.leftOut) +
                                 (ticked.leftOut == 1 ? " ticked line" : " ticked lines") +
                                 " left out (--include-ticked lists them)\n";
  EXPECT_EQ(folder.Run({"sort", "Shop"}, ticked.list), (Outcome{ticked.status, ticked.listing, said}));
  EXPECT_EQ(folder.Run({"sort", "--include-ticked", "Shop"}, ticked.list),
            (Outcome{ticked.statusOfAll, ticked.listingOfAll, ""}));
}

const std::string kBreadAndMilk = "Aisle 2\n  Bread\n\nAisle 3\n  Milk\n";

INSTANTIATE_TEST_SUITE_P(
    Lines, TickedLineTest,
    ::testing::Values(
        TickedCase{"Dash", "- [x] Milk\nBread\n", "Aisle 2\n  Bread\n", 0, 1, kBreadAndMilk},
        TickedCase{"InCapitals", "* [X] Milk\nBread\n", "Aisle 2\n  Bread\n", 0, 1, kBreadAndMilk},
        TickedCase{"AfterEveryMarkOrNone",
                   "[x] Milk\n+ [x] Milk\n\xE2\x80\xA2 [X] Milk\n1. [x] Milk\n12) [x] Milk\n- [ ] Bread\n",
                   "Aisle 2\n  Bread\n", 0, 5, "Aisle 2\n  Bread\n\nAisle 3\n  Milk x5\n"},
        // Ticked, an item the store lacks is no item not found.
        TickedCase{"NotInTheStore", "- [x] Jam jar\n- [ ] Milk\n", kMilk, 0, 1,
                   "Aisle 3\n  Milk\n\nNot found\n  Jam jar\n", 1},
        TickedCase{"WithAQuantity", "- [x] 2 x milk\n", "No items.\n", 0, 1, kTwoMilk},
        // None of these is a ticked line: an empty box, a box stuck to the
        // name, a box alone (a ticked empty item).
        TickedCase{"NotTicked", "- [ ] Milk\n[x]Bread\n- [x]\n", "Aisle 3\n  Milk\n\nNot found\n  [x]Bread\n", 1, 0,
                   "Aisle 3\n  Milk\n\nNot found\n  [x]Bread\n", 1}),
    basket::testing::CaseLabel());

// No expected listing is held here: what the original list gives is the measure for what its
// Markdown gives.
struct RoundTripCase {
  std::string label;
  std::string list;
  friend void PrintTo(const RoundTripCase& each, std::ostream* os) { *os << each.label; }
};

class MarkdownRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

// The Markdown listing, read back as a shopping list, gives the same
// listing in every format and the same exit status.
TEST_P(MarkdownRoundTripTest, GivesTheSameListing) {
  // One folder serves all the runs, so both sides of each comparison are sorted against the same
  // stores and their notes can agree.
  const StoreFolder folder(kStores);
  const Outcome markdown = folder.Run({"sort", "--format", "markdown", "Shop"}, GetParam().list);
  // Comparing whole outcomes covers the status too: an item not found must still be not found
  // after the trip, and quantities must neither be lost nor added twice.
  for (const std::string format : {"markdown", "text", "json", "csv"}) {
    EXPECT_EQ(folder.Run({"sort", "--format", format, "Shop"}, markdown.out),
              folder.Run({"sort", "--format", format, "Shop"}, GetParam().list))
        << format << ", from:\n"
        << markdown.out;
  }
}

// The first list has items to add up (milk x2 and milk, jam and 3 jam), names that end like a
// quantity, near matches, another store's items and brackets that are no note. The second needs
// its special characters escaped on the way out and restored on the way in. The empty one must not
// have its "nothing here" text read back as an item.
INSTANTIATE_TEST_SUITE_P(
    Lists, MarkdownRoundTripTest,
    ::testing::Values(
        RoundTripCase{"Everything",
                      "milk x2\nbread\nsalt & PEPPER\n7 up\n2 tea\nOats (large)\nBatteries x4 x3\n"
                      "Egs\njam\n3 jam\nCat food (at home)\nA1_sauce\n2 Cups\nmilk\n"},
        RoundTripCase{"MarkupInNamesNotFound", "[link](x) *bold* `code` <b> a|b ~x~ &amp; \\\\\n"},
        RoundTripCase{"Empty", ""}),
    basket::testing::CaseLabel());

}  // namespace
}  // namespace basket::basketlist
