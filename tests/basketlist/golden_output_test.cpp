// Each subcommand and each format on small fixture stores, compared whole
// with the output it must give.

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

// Home: found exactly or ignoring case, negative and zero aisles, several items
// of one aisle. Corner and Deli are the other stores of the folder.
const std::string kHome = DataFileBytes(
    {{"Milk", 3}, {"Bread", 1}, {"Tea", -4}, {"Salt", 0}, {"Cheddar cheese", 3}, {"Eggs", 3}, {"Apples", 1}});
const std::string kCorner = DataFileBytes({{"Cheese", 7}, {"Milk", 9}, {"Jam", 0}, {"Tea", 2}});
// The one store of the three without an aisle 0, so check finds it sound. It also gives Jam a
// second place to be found.
const std::string kDeli = DataFileBytes({{"Jam", 5}, {"Eggs", 2}});

const std::map<std::string, std::string> kThreeStores = {
    {"Home.DAT", kHome}, {"Corner.DAT", kCorner}, {"Deli.DAT", kDeli}};
// For cases where a missing item must get no hint of another store.
const std::map<std::string, std::string> kHomeAlone = {{"Home.DAT", kHome}};

// MILK and salt are found ignoring case and blanks, Jam only at the other
// stores, Egs and Tee one letter away from Home's names, xyz nowhere.
const std::string kShoppingList = "MILK\nBread\n  salt \nJam\nEgs\nTee\n# not this\n\nxyz\nTea\n";

// One command line with its files, its input and the whole output. There is no member for standard
// error, because each case must leave it empty.
struct GoldenCase {
  std::string label;
  std::map<std::string, std::string> files;
  std::vector<std::string> words;  // "{dir}" in them and in `out` stands for the folder
  std::string input;  // standard input
  std::string out;
  int status;
  friend void PrintTo(const GoldenCase& each, std::ostream* os) { *os << each.label; }
};

class GoldenOutputTest : public ::testing::TestWithParam<GoldenCase> {};

// Puts the folder's path in place of each "{dir}". The search goes on behind the inserted path, so
// a path that held the mark itself would not be expanded again without end. With the path /tmp/x,
// a mark at 0 is replaced and the search resumes at 6.
std::string WithFolder(std::string text, const std::string& folder) {
  for (std::size_t at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}", at + folder.size())) {
    // 5 is the length of "{dir}".
    text.replace(at, 5, folder);
  }
  return text;
}

// The temporary folder's path is not known when the cases are built, so it is filled in here, both
// in the words and in the expected output. Run puts --dir in front of the words, which is why the
// cases name stores without saying where they are.
TEST_P(GoldenOutputTest, PrintsExactlyThis) {
  const GoldenCase& c = GetParam();
  const StoreFolder folder(c.files);
  std::vector<std::string> words;
  for (const std::string& word : c.words) words.push_back(WithFolder(word, folder.Path()));
  EXPECT_EQ(folder.Run(words, c.input), (Outcome{c.status, WithFolder(c.out, folder.Path()), ""}));
}

// Aisles come in ascending order with negative ones first, while aisle 0 is set apart after them.
// Missing items keep the order of the list. The comment and the empty line of the list leave no
// trace, and names are printed as the store spells them, so MILK gives Milk. Typed twice, an item
// is printed once with its count, "Milk x2". An item not found makes the status 1; an empty list
// is status 0, with a form of its own in each format.
INSTANTIATE_TEST_SUITE_P(
    Sort, GoldenOutputTest,
    ::testing::Values(
        GoldenCase{"Text", kThreeStores, {"sort", "Home"}, kShoppingList,
                   R"(Aisle -4
  Tea

Aisle 1
  Bread

Aisle 3
  Milk

Aisle 0, never listed by Basketnavigator
  Salt

Not found
  Jam
    at Corner: aisle 0, never listed
    at Deli: aisle 5
  Egs
    maybe: Eggs
  Tee
    maybe: Tea
  xyz
)",
                   1},
        GoldenCase{"Markdown", kThreeStores, {"sort", "--format", "markdown", "Home"}, kShoppingList,
                   R"(## Aisle -4

- [ ] Tea

## Aisle 1

- [ ] Bread

## Aisle 3

- [ ] Milk

## Aisle 0, never listed by Basketnavigator

- [ ] Salt

## Not found

- [ ] Jam (at Corner: aisle 0, never listed; at Deli: aisle 5)
- [ ] Egs (maybe: Eggs)
- [ ] Tee (maybe: Tea)
- [ ] xyz
)",
                   1},
        GoldenCase{"Csv", kThreeStores, {"sort", "--format=csv", "Home"}, kShoppingList,
                   "item,aisle,suggestions,other_stores,quantity\r\n"
                   "Tea,-4,,,1\r\nBread,1,,,1\r\nMilk,3,,,1\r\nSalt,0,,,1\r\n"
                   "Jam,,,Corner: 0; Deli: 5,1\r\nEgs,,Eggs,,1\r\nTee,,Tea,,1\r\nxyz,,,,1\r\n",
                   1},
        GoldenCase{"Json", kThreeStores, {"--format", "json", "sort", "Home"}, kShoppingList,
                   R"({
  "store": "Home",
  "aisles": [
    {"aisle": -4, "items": ["Tea"]},
    {"aisle": 1, "items": ["Bread"]},
    {"aisle": 3, "items": ["Milk"]}
  ],
  "never_listed": [
    "Salt"
  ],
  "not_found": [
    {"item": "Jam", "suggestions": [], "other_stores": [{"store": "Corner", "aisle": 0}, {"store": "Deli", "aisle": 5}]},
    {"item": "Egs", "suggestions": ["Eggs"], "other_stores": []},
    {"item": "Tee", "suggestions": ["Tea"], "other_stores": []},
    {"item": "xyz", "suggestions": [], "other_stores": []}
  ],
  "quantities": {
    "Tea": 1,
    "Bread": 1,
    "Milk": 1,
    "Salt": 1,
    "Jam": 1,
    "Egs": 1,
    "Tee": 1,
    "xyz": 1
  }
}
)",
                   1},
        GoldenCase{"NoOtherStores", kHomeAlone, {"sort", "Home"}, "Jam\nEgs\nApples\n",
                   "Aisle 1\n  Apples\n\nNot found\n  Jam\n  Egs\n    maybe: Eggs\n", 1},
        // Equal aisles come in the order of the program's sort: its Shell sort
        // (gaps 2 and 1) leaves the list's Milk, Eggs and Cheddar cheese of
        // aisle 3 as Eggs, Cheddar cheese, Milk.
        GoldenCase{"EverythingFound", kThreeStores, {"sort", "Home"}, "Milk\nEggs\nApples\nCheddar cheese\nTea\n",
                   "Aisle -4\n  Tea\n\nAisle 1\n  Apples\n\nAisle 3\n  Eggs\n  Cheddar cheese\n  Milk\n", 0},
        GoldenCase{"SameItemTwiceIsListedOnce", kHomeAlone, {"sort", "Home"}, "Milk\nmilk\n", "Aisle 3\n  Milk x2\n", 0},
        GoldenCase{"EmptyListText", kThreeStores, {"sort", "Home"}, "", "No items.\n", 0},
        GoldenCase{"EmptyListMarkdown", kThreeStores, {"sort", "--format", "markdown", "Home"}, "# nothing\n\n",
                   "No items.\n", 0},
        GoldenCase{"EmptyListCsv", kThreeStores, {"sort", "--format", "csv", "Home"}, "",
                   "item,aisle,suggestions,other_stores,quantity\r\n", 0},
        GoldenCase{"EmptyListJson", kThreeStores, {"sort", "--format", "json", "Home"}, "",
                   "{\n  \"store\": \"Home\",\n  \"aisles\": [],\n  \"never_listed\": [],\n  \"not_found\": [],\n"
                   "  \"quantities\": {}\n}\n",
                   0},
        GoldenCase{"EmptyStore", {{"Empty.DAT", "0\r\n \r\n"}}, {"sort", "Empty"}, "Milk\n",
                   "Not found\n  Milk\n", 1}),
    basket::testing::CaseLabel());

// Items of equal aisle do not keep the file's order. A Shell sort over Home's seven items with
// gaps 3 and 1 gives the order shown: at gap 3, Milk (3) in place 1 changes with Salt (0) in place
// 4, then with Apples (1) in place 7, and so ends behind Cheddar cheese and Eggs. Salt takes part
// in the sort although it is listed apart; without it the order would differ. A file of no bytes
// at all reads as an empty store, like one with a count of 0.
INSTANTIATE_TEST_SUITE_P(
    Show, GoldenOutputTest,
    ::testing::Values(
        GoldenCase{"Text", kThreeStores, {"show", "Home"}, "",
                   R"(Aisle -4
  Tea

Aisle 1
  Bread
  Apples

Aisle 3
  Cheddar cheese
  Eggs
  Milk

Aisle 0, never listed by Basketnavigator
  Salt
)",
                   0},
        GoldenCase{"Markdown", kThreeStores, {"show", "--format", "markdown", "Corner"}, "",
                   "## Aisle 2\n\n- [ ] Tea\n\n## Aisle 7\n\n- [ ] Cheese\n\n## Aisle 9\n\n- [ ] Milk\n\n"
                   "## Aisle 0, never listed by Basketnavigator\n\n- [ ] Jam\n",
                   0},
        GoldenCase{"Csv", kThreeStores, {"show", "--format", "csv", "Home"}, "",
                   "item,aisle\r\nTea,-4\r\nBread,1\r\nApples,1\r\nCheddar cheese,3\r\nEggs,3\r\nMilk,3\r\nSalt,0\r\n", 0},
        GoldenCase{"Json", kThreeStores, {"show", "--format", "json", "Home"}, "",
                   R"({
  "store": "Home",
  "aisles": [
    {"aisle": -4, "items": ["Tea"]},
    {"aisle": 1, "items": ["Bread", "Apples"]},
    {"aisle": 3, "items": ["Cheddar cheese", "Eggs", "Milk"]}
  ],
  "never_listed": [
    "Salt"
  ]
}
)",
                   0},
        GoldenCase{"ByPath", kThreeStores, {"show", "{dir}/Deli.DAT"}, "", "Aisle 2\n  Eggs\n\nAisle 5\n  Jam\n", 0},
        GoldenCase{"NameInOtherLetterCase", {{"DELI.DAT", kDeli}}, {"show", "deli"}, "",
                   "Aisle 2\n  Eggs\n\nAisle 5\n  Jam\n", 0},
        GoldenCase{"EmptyStoreText", {{"Empty.DAT", "0\r\n \r\n"}}, {"show", "Empty"}, "", "No items.\n", 0},
        GoldenCase{"EmptyStoreJson", {{"Empty.DAT", ""}}, {"show", "--format", "json", "Empty"}, "",
                   "{\n  \"store\": \"Empty\",\n  \"aisles\": [],\n  \"never_listed\": []\n}\n", 0}),
    basket::testing::CaseLabel());

// Diff lists names in the order of the store that has them, with the first store's order for
// shared names. In A, the second Jam (aisle 9) is passed over, so Jam compares as 5 and 5 and the
// status is 0. Check names a file by its folder and name, reports each operand in turn, even the
// same file twice, and gives 1 if one of them has a finding. Export keeps the file's order and
// does not sort by aisle.
INSTANTIATE_TEST_SUITE_P(
    DiffCheckExport, GoldenOutputTest,
    ::testing::Values(
        GoldenCase{"Diff", kThreeStores, {"diff", "Home", "Corner"}, "",
                   R"(In both, different aisles (Home, Corner)
  Milk: 3, 9
  Tea: -4, 2

Only in Home
  Bread: 1
  Salt: 0
  Cheddar cheese: 3
  Eggs: 3
  Apples: 1

Only in Corner
  Cheese: 7
  Jam: 0
)",
                   1},
        GoldenCase{"DiffSameAisleAndFirstOfTwo",
                   {{"A.DAT", DataFileBytes({{"Jam", 5}, {"Milk", 3}, {"Jam", 9}})},
                    {"B.DAT", DataFileBytes({{"Milk", 3}, {"Jam", 5}})}},
                   {"diff", "A", "B"}, "", "In both, same aisle (A, B)\n  Jam: 5, 5\n  Milk: 3, 3\n", 0},
        GoldenCase{"DiffOfEmptyStores", {{"A.DAT", "0\r\n \r\n"}}, {"diff", "A", "A"}, "", "No items.\n", 0},
        GoldenCase{"CheckSound", kThreeStores, {"check", "Deli", "{dir}/Deli.DAT"}, "",
                   "{dir}/Deli.DAT: sound, 2 items\n{dir}/Deli.DAT: sound, 2 items\n", 0},
        GoldenCase{"CheckOneSoundOneNot", kThreeStores, {"check", "Deli", "Corner"}, "",
                   "{dir}/Deli.DAT: sound, 2 items\n{dir}/Corner.DAT:5: \"Jam\" has aisle 0: the program never lists it\n", 1},
        GoldenCase{"Export", kThreeStores, {"export", "Corner"}, "",
                   "item,aisle\r\nCheese,7\r\nMilk,9\r\nJam,0\r\nTea,2\r\n", 0},
        GoldenCase{"ExportOfAnEmptyStore", {{"Empty.DAT", "0\r\n \r\n"}}, {"export", "Empty"}, "", "item,aisle\r\n", 0}),
    basket::testing::CaseLabel());

// Names in the code page come out in UTF-8, and typed UTF-8 finds them.
TEST(GoldenCodePageTest, NamesAreConvertedBothWays) {
  // The name is padded by its bytes in the code page, 12 here, not by the 15 it has in UTF-8. The
  // final e is written \x65 because a plain e after \x82 would be read as one more hex digit. The
  // file's own name holds a code page byte too, so the typed UTF-8 store name must be converted to
  // find it.
  const StoreFolder folder({{"Caf\x82.DAT", DataFileBytes({{"Cr\x8Ame br\x96l\x82\x65", 4}, {"\x9Bpfel", 1}})}});
  // The list is typed in UTF-8 and matched against names in the code page: \xC3\xA9 must meet
  // \x82, and \xC2\xA2 must meet \x9B. The answer is in UTF-8 again.
  EXPECT_EQ(folder.Run({"sort", "Caf\xC3\xA9"}, "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65\n\xC2\xA2pfel\n"),
            (Outcome{0, "Aisle 1\n  \xC2\xA2pfel\n\nAisle 4\n  Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65\n", ""}));
  // Export converts in the same way, but aisle 4 stays before aisle 1 as in the file.
  EXPECT_EQ(folder.Run({"export", "Caf\xC3\xA9"}),
            (Outcome{0, "item,aisle\r\nCr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65,4\r\n\xC2\xA2pfel,1\r\n", ""}));
}

// Another store that has an item is named as its file is spelt, in UTF-8 as
// the program names a new store's file, or in the code page of old.
TEST(GoldenCodePageTest, OtherStoresAreNamedAsTheirFilesAreSpelt) {
  // Both other stores get the same bytes, so their file names are the one difference between them.
  const std::string kaffee = DataFileBytes({{"Kaffee", 4}});
  // One file name is in UTF-8, the other holds the single byte \x8A, which is not valid UTF-8. The
  // file system must therefore accept names as plain bytes.
  const StoreFolder folder({{"Home.DAT", DataFileBytes({{"Milk", 3}})},
                            {"Caf\xC3\xA9.DAT", kaffee},
                            {"Cr\x8Ame.DAT", kaffee}});
  // Both names are printed in UTF-8: the first as it stands, since converting it from the code
  // page would garble it, the second with \x8A turned into \xC3\xA8. The status is 1 because
  // finding Kaffee elsewhere does not make it found at Home.
  EXPECT_EQ(folder.Run({"sort", "Home"}, "Kaffee\n"),
            (Outcome{1, "Not found\n  Kaffee\n    at Caf\xC3\xA9: aisle 4\n    at Cr\xC3\xA8me: aisle 4\n", ""}));
}

}  // namespace
}  // namespace basket::basketlist
