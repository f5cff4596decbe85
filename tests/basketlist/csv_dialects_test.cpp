// The CSV that spreadsheets write in their dialects (commas, semicolons,
// tabs; whole numbers with a zero fraction; empty cells and rows) imported,
// and exported back in the same dialect, byte for byte where the file was in
// export's own form.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basketlist/basketlist_run.h"
#include "basketlist/reading/store_csv.h"
#include "support/case_label.h"

namespace basket::basketlist {
namespace {

using testing::DataFileBytes;
using testing::Outcome;
using testing::StoreFolder;
using Items = std::vector<std::pair<std::string, int>>;

// One CSV text with the items it must give and the text that export must write for them.
struct DialectCase {
  std::string label;
  std::string csv;
  // A store file keeps no trace of the CSV it came from, so export has to be told the dialect
  // again.
  std::vector<std::string> options;  // for import and export both
  Items items;
  // Filled in where the input is not in export's own form, such as one with bare line feeds, no
  // header or "3.0" for 3.
  std::string exported = {};  // empty: the CSV itself, byte for byte
  friend void PrintTo(const DialectCase& each, std::ostream* os) { *os << each.label; }
};

// Carries no state of its own; each row makes its own folder in the test body.
class CsvDialectTest : public ::testing::TestWithParam<DialectCase> {};

// Goes from CSV to store file and back. The store is checked in between, so that a mistake in
// import cannot be hidden by a matching one in export.
TEST_P(CsvDialectTest, ImportsTheItemsAndExportsThemBack) {
  const DialectCase& c = GetParam();
  const StoreFolder folder;
  // The "-" makes import read the CSV from standard input, and the options follow the operands,
  // which import allows.
  std::vector<std::string> import = {"import", "Shop", "-"};
  import.insert(import.end(), c.options.begin(), c.options.end());
  // Stops here on failure, since the later checks need the Shop.DAT that import writes.
  ASSERT_EQ(folder.Run(import, c.csv), (Outcome{0, "", ""}));
  // Compares the bytes of the file, so the order of the items, the padding of names and the line
  // ends count as well as the aisles.
  EXPECT_EQ(folder.Read("Shop.DAT"), DataFileBytes(c.items));
  std::vector<std::string> exportWords = {"export", "Shop"};
  exportWords.insert(exportWords.end(), c.options.begin(), c.options.end());
  EXPECT_EQ(folder.Run(exportWords), (Outcome{0, c.exported.empty() ? c.csv : c.exported, ""}));
}

// The two lists use the two forms of an option, a separate word and "=", so both pass through
// import and export here.
const std::vector<std::string> kSemicolons = {"--separator", ";"};
const std::vector<std::string> kTabs = {"--separator=tab"};

// Rows in commas name no separator; those in semicolons and tabs name theirs. A quote inside a
// quoted field is doubled, so "12"" pizza" is the item 12" pizza. Cells that are empty or blank
// after the aisle are dropped, and rows with nothing but empty cells are skipped, even before the
// header. A decimal comma can be read only where the comma does not separate: "Milk;3,0" gives
// aisle 3 with semicolons.
INSTANTIATE_TEST_SUITE_P(
    Detected, CsvDialectTest,
    ::testing::Values(
        DialectCase{"Commas", "item,aisle\r\nMilk,3\r\n\"Salt, coarse\",9\r\n\"12\"\" pizza\",-4\r\n", {},
                    {{"Milk", 3}, {"Salt, coarse", 9}, {"12\" pizza", -4}}},
        // A comma is no separator here and needs no quotes; a semicolon does.
        DialectCase{"Semicolons", "item;aisle\r\nMilk;3\r\n\"Bread; whole\";2\r\nSalt, coarse;9\r\n", kSemicolons,
                    {{"Milk", 3}, {"Bread; whole", 2}, {"Salt, coarse", 9}}},
        DialectCase{"Tabs", "item\taisle\r\nMilk\t3\r\n\"12\"\" pizza\"\t2\r\nSalt; fine, 1kg\t9\r\n", kTabs,
                    {{"Milk", 3}, {"12\" pizza", 2}, {"Salt; fine, 1kg", 9}}},
        DialectCase{"ByteOrderMarkAndLineFeeds", "\xEF\xBB\xBFItem;Aisle\nMilk;3\nBread;2", kSemicolons,
                    {{"Milk", 3}, {"Bread", 2}}, "item;aisle\r\nMilk;3\r\nBread;2\r\n"},
        DialectCase{"TrailingEmptyCells", "Item,Aisle,,\r\nMilk,3,,\r\nBread,2, \r\n", {},
                    {{"Milk", 3}, {"Bread", 2}}, "item,aisle\r\nMilk,3\r\nBread,2\r\n"},
        DialectCase{"EmptyRows", "item;aisle\r\n;\r\nMilk;3\r\n;;\r\n\r\n\"\";\r\nBread;2\r\n;\r\n", kSemicolons,
                    {{"Milk", 3}, {"Bread", 2}}, "item;aisle\r\nMilk;3\r\nBread;2\r\n"},
        DialectCase{"EmptyRowBeforeTheHeader", ",\r\nitem,aisle\r\nMilk,3\r\n", {}, {{"Milk", 3}},
                    "item,aisle\r\nMilk,3\r\n"},
        DialectCase{"ZeroFractionWithAPoint", "item,aisle\r\nMilk,3.0\r\nTea,-2.00\r\nSoap,\"+7.0\"\r\n", {},
                    {{"Milk", 3}, {"Tea", -2}, {"Soap", 7}}, "item,aisle\r\nMilk,3\r\nTea,-2\r\nSoap,7\r\n"},
        DialectCase{"ZeroFractionWithACommaWhereSemicolonsSeparate", "Milk;3,0\r\nTea;-2,00\r\nSoap;4.0\r\n",
                    kSemicolons, {{"Milk", 3}, {"Tea", -2}, {"Soap", 4}},
                    "item;aisle\r\nMilk;3\r\nTea;-2\r\nSoap;4\r\n"},
        DialectCase{"ZeroFractionWithACommaWhereTabsSeparate", "Milk\t3,0\r\n", kTabs, {{"Milk", 3}},
                    "item\taisle\r\nMilk\t3\r\n"},
        DialectCase{"NoHeader", "Milk;3\r\n", kSemicolons, {{"Milk", 3}}, "item;aisle\r\nMilk;3\r\n"}),
    basket::testing::CaseLabel());

// --separator is taken over what the file's first rows suggest.
INSTANTIATE_TEST_SUITE_P(
    Named, CsvDialectTest,
    ::testing::Values(DialectCase{"CommaOverASemicolonLook", "Milk;3,0\r\n", {"--separator", ","}, {{"Milk;3", 0}},
                                  "item,aisle\r\nMilk;3,0\r\n"}),
    basket::testing::CaseLabel());

// "Milk;3" holds no tab, so the row is a single field; import refuses it and does not fall back on
// the semicolon.
TEST(CsvDialectRefusalTest, ASeparatorNamedWrongReadsOneFieldARow) {
  const StoreFolder folder;
  EXPECT_EQ(folder.Run({"import", "--separator", "tab", "Shop", "-"}, "Milk;3\r\n"),
            (Outcome{2, "", "basketlist: standard input: line 1: 1 field: each row is an item and its aisle\n"}));
  // A refused import must leave no store behind, not even an empty one.
  EXPECT_TRUE(folder.Entries().empty());
}

// Digits are needed on both sides of the point: "3.0" is taken in the table above, but "3." and
// ".0" are refused along with 3.5. The message shows the aisle as it was written, comma included.
TEST(CsvDialectRefusalTest, AFractionOtherThanZeroIsRefused) {
  for (const auto& [csv, shown] : std::vector<std::pair<std::string, std::string>>{{"Milk,3.5\n", "3.5"},
                                                                                   {"item;aisle\nMilk;3,5\n", "3,5"},
                                                                                   {"Milk,3.\n", "3."},
                                                                                   {"Milk,.0\n", ".0"},
                                                                                   {"Milk,$A.0\n", "$A.0"}}) {
    // A new folder for each text, so that the check for no entries speaks of this import alone.
    const StoreFolder folder;
    const int line = csv.starts_with("item") ? 2 : 1;
    EXPECT_EQ(folder.Run({"import", "Shop", "-"}, csv),
              (Outcome{2, "",
                       "basketlist: standard input: line " + std::to_string(line) + ": the aisle \"" + shown +
                           "\" is not a whole number\n"}))
        << csv;
    EXPECT_TRUE(folder.Entries().empty()) << csv;
  }
}

// A CSV text and the separator that detection must pick for it.
struct SeparatorCase {
  std::string label;
  std::string csv;
  char separator;
  friend void PrintTo(const SeparatorCase& each, std::ostream* os) { *os << each.label; }
};

// Needs no folder: detection works on the text alone.
class SeparatorDetectionTest : public ::testing::TestWithParam<SeparatorCase> {};

// Calls the detection directly, since a refused or odd import would not show which separator was
// picked.
TEST_P(SeparatorDetectionTest, JudgesByTheFirstRows) {
  EXPECT_EQ(DetectStoreCsvSeparator(GetParam().csv), GetParam().separator);
}

// A separator gains by the rows it splits into an item and a whole aisle. In MostRowsWin the comma
// does so for two rows and the semicolon for one, so the comma wins. In SemicolonInAName the
// semicolon would leave " coarse,9" as the aisle, which is no number. On a tie, as in
// DecimalComma, the semicolon goes before the comma, and where no row can be read the answer is
// the comma.
INSTANTIATE_TEST_SUITE_P(
    Texts, SeparatorDetectionTest,
    ::testing::Values(SeparatorCase{"HeaderAlone", "Item;Aisle\r\n", ';'},
                      SeparatorCase{"QuotedSemicolon", "\"Bread; whole\";2\r\n", ';'},
                      SeparatorCase{"QuotedComma", "\"Salt, coarse\",9\r\n", ','},
                      SeparatorCase{"TrailingEmptyCells", "Milk,3,,\r\n", ','},
                      SeparatorCase{"Tab", "Milk\t3\r\n", '\t'},
                      // Both read as an item and an aisle: the semicolon, and a decimal comma.
                      SeparatorCase{"DecimalComma", "Milk;3,0\r\n", ';'},
                      // Only the comma gives an aisle.
                      SeparatorCase{"SemicolonInAName", "Salt; coarse,9\r\nMilk,3\r\n", ','},
                      SeparatorCase{"CommaInAName", "Salt, coarse;9\r\n", ';'},
                      SeparatorCase{"MostRowsWin", "Milk;3\r\nTea,2\r\nSoap,4\r\n", ','},
                      SeparatorCase{"AfterAByteOrderMark", "\xEF\xBB\xBFMilk;3\r\n", ';'},
                      SeparatorCase{"NothingReadsAsARow", "Milk\r\nBread\r\n", ','},
                      SeparatorCase{"Empty", "", ','}),
    basket::testing::CaseLabel());

}  // namespace
}  // namespace basket::basketlist
