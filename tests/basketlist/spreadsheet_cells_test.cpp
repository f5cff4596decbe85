// Names a spreadsheet would run as formulas are written as text, and read
// back as they were; messages about cells quote only the start of them.

#include "basketlist/text/spreadsheet_cells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basketlist/basketlist_run.h"

namespace basket::basketlist {
namespace {

using testing::DataFileBytes;
using testing::Outcome;
using testing::StoreFolder;

TEST(SpreadsheetCellsTest, AnApostropheGoesBeforeAFormulaCharacterAndComesOffAgain) {
  // The characters that call for a guard here are =, +, - and @, at the start or after leading
  // apostrophes. That is why '=1 gains a second apostrophe: without it, taking one off on the way
  // back would turn the name into =1.
  const std::vector<std::pair<std::string, std::string>> cells = {
      {"=HYPERLINK(\"h\")", "'=HYPERLINK(\"h\")"}, {"+1", "'+1"}, {"-x", "'-x"}, {"@a", "'@a"},
      {"'=1", "''=1"}, {"''@x", "'''@x"},
      // No formula character after the apostrophes: written as it is.
      {"'Nduja", "'Nduja"}, {"''", "''"}, {"'", "'"}, {"Milk", "Milk"}, {"", ""}, {"a=b", "a=b"}};
  for (const auto& [text, cell] : cells) {
    EXPECT_EQ(GuardedCell(text), cell) << text;
    // The way back must leave 'Nduja alone, since no formula character follows its apostrophe.
    EXPECT_EQ(UnguardedCell(cell), text) << cell;
  }
}

// Names of each guarded kind beside two that need no guard, and a negative aisle, which must stay
// a bare number in the export.
const std::string kFormulaStore =
    DataFileBytes({{"=HYPERLINK(\"h\")", 1}, {"+1 cola", 2}, {"-20% soap", -3}, {"@home mix", 4}, {"'=sum", 5},
                   {"'Nduja", 6}, {"Milk", 7}});

TEST(SpreadsheetCellsTest, ExportGuardsTheNamesAndImportGivesTheStoreBackByteForByte) {
  const StoreFolder folder({{"Shop.DAT", kFormulaStore}});
  // The apostrophe goes on first and the CSV quoting around it, with the quotes inside the name
  // doubled. The aisle -3 has no apostrophe because it is written as a number.
  const std::string csv =
      "item,aisle\r\n\"'=HYPERLINK(\"\"h\"\")\",1\r\n'+1 cola,2\r\n'-20% soap,-3\r\n'@home mix,4\r\n''=sum,5\r\n"
      "'Nduja,6\r\nMilk,7\r\n";
  EXPECT_EQ(folder.Run({"export", "Shop"}), (Outcome{0, csv, ""}));
  // Import is not told the separator, so it has to make out commas, semicolons and tabs from the
  // text itself. Comparing the whole file also checks the order of the items and their padding.
  for (const std::string separator : {",", ";", "tab"}) {
    const Outcome exported = folder.Run({"export", "--separator", separator, "Shop"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(folder.Run({"import", "--replace", "Shop", "-"}, exported.out), (Outcome{0, "", ""})) << separator;
    EXPECT_EQ(folder.Read("Shop.DAT"), kFormulaStore) << separator;
  }
}

TEST(SpreadsheetCellsTest, ImportTakesOneApostropheOffBeforeTheLengthIsJudged) {
  const StoreFolder folder;
  // 16 characters with the apostrophe, 15 without.
  EXPECT_EQ(folder.Run({"import", "Shop", "-"}, "\"'=HYPERLINK(\"\"h\"\")\",1\n'-3,'-3\n"), (Outcome{0, "", ""}));
  // The second line's aisle cell was '-3 as well, so the apostrophe comes off numbers too.
  EXPECT_EQ(folder.Read("Shop.DAT"), DataFileBytes({{"=HYPERLINK(\"h\")", 1}, {"-3", -3}}));
}

TEST(SpreadsheetCellsTest, TheCsvListingsGuardTheirTextCells) {
  const StoreFolder folder({{"Shop.DAT", DataFileBytes({{"=1+1", 3}, {"-x", 0}})},
                            {"=Other.DAT", DataFileBytes({{"@cmd", 2}})}});
  // The aisle 0 item is listed here like the other.
  EXPECT_EQ(folder.Run({"show", "--format", "csv", "Shop"}), (Outcome{0, "item,aisle\r\n'=1+1,3\r\n'-x,0\r\n", ""}));
  // An item not found, a suggestion and another store that start with a
  // formula character; the aisle -4 is a number, not text.
  EXPECT_EQ(folder.Run({"sort", "--format", "csv", "Shop"}, "=1+1\n@cmd\n-y\n"),
            (Outcome{1,
                     "item,aisle,suggestions,other_stores,quantity\r\n'=1+1,3,,,1\r\n"
                     "'@cmd,,,'=Other: 2,1\r\n'-y,,'-x,,1\r\n",
                     ""}));
}

TEST(SpreadsheetCellsTest, ARefusedCellIsQuotedShort) {
  const StoreFolder folder;
  const std::string huge(200000, 'a');
  // The excerpt is 40 characters and an ellipsis inside the quotes, however long the cell is.
  const std::string shown = "\"" + std::string(40, 'a') + "\xE2\x80\xA6\"";
  EXPECT_EQ(folder.Run({"import", "Shop", "-"}, huge + ",3\n"),
            (Outcome{2, "", "basketlist: standard input: line 1: " + shown + " is longer than 15 characters\n"}));
  EXPECT_EQ(folder.Run({"import", "Shop", "-"}, "Milk," + huge + "\n"),
            (Outcome{2, "", "basketlist: standard input: line 1: the aisle " + shown + " is not a whole number\n"}));
  // An aisle made of digits alone is a number out of range, so it is shown without quotes.
  EXPECT_EQ(folder.Run({"import", "Shop", "-"}, "Milk," + std::string(100, '9') + "\n"),
            (Outcome{2, "",
                     "basketlist: standard input: line 1: the aisle " + std::string(40, '9') +
                         "\xE2\x80\xA6 is outside -32768..32767\n"}));
  // The character at fault stands after 200000 others, beyond the excerpt, so the message names it
  // separately. It is reported ahead of the excess length.
  EXPECT_EQ(folder.Run({"import", "Shop", "-"}, huge + "\xE2\x82\xAC,3\n"),
            (Outcome{2, "",
                     "basketlist: standard input: line 1: " + shown +
                         " has '\xE2\x82\xAC', which the code page lacks\n"}));
  // A refused import must not leave even an empty Shop.DAT behind.
  EXPECT_TRUE(folder.Entries().empty());
}

}  // namespace
}  // namespace basket::basketlist
