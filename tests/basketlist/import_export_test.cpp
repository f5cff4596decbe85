// import and export: each the other's inverse, and every refusal of import
// with its line and exit status, leaving the folder as it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basketlist/basketlist_run.h"
#include "support/case_label.h"

namespace basket::basketlist {
namespace {

using testing::DataFileBytes;
using testing::Outcome;
using testing::RunBasketlistOn;
using testing::StoreFolder;

// Quoting, a name of 15 characters, a code-page letter, negative and zero aisles.
const std::string kCsv =
    "item,aisle\r\n"
    "\"Salt, coarse\",9\r\n"
    "\"12\"\" pizza\",-3\r\n"
    "Chocolate chips,0\r\n"
    "Cr\xC3\xA8me fra\xC3\xAE\x63he,4\r\n"
    "  Oats,2\r\n";

// Compares the store file in the middle as well as the CSV at the end. Otherwise a mistake that
// import and export both made could cancel out unnoticed.
TEST(ImportExportTest, ImportThenExportGivesBackTheCsv) {
  const StoreFolder folder({{"list.csv", kCsv}});
  EXPECT_EQ(folder.Run({"import", "Corner", folder.Path() + "/list.csv"}), (Outcome{0, "", ""}));
  // The count, a line with one blank, then each name padded to 15 columns with its aisle right
  // behind. "Chocolate chips" fills all 15, so its 0 follows without a gap. The two accented
  // letters, two bytes each in UTF-8, become the single bytes 8A and 8C.
  EXPECT_EQ(folder.Read("Corner.DAT"),
            "5\r\n \r\nSalt, coarse   9\r\n12\" pizza      -3\r\nChocolate chips0\r\nCr\x8Ame fra\x8C\x63he  4\r\n"
            "  Oats         2\r\n");
  // Equal bytes also mean that export puts quotes around a field only where a comma or a quote
  // needs them, ends its lines in CR LF, and keeps the two blanks in front of "Oats".
  EXPECT_EQ(folder.Run({"export", "Corner"}), (Outcome{0, kCsv, ""}));
}

TEST(ImportExportTest, ExportThenImportGivesBackTheStoreFileByteForByte) {
  // Both ends of the aisle range, a name of full length, control codes inside a name, and Milk
  // twice with different aisles: the two stay separate items in their order. Import refuses a raw
  // tab (ControlCharacter below), so export has to write such codes in another form for this to
  // pass.
  const std::string store = DataFileBytes({{"Milk", 3}, {"Chocolate chips", -32768}, {"Salt", 0}, {"Caf\x82 au lait", 32767},
                                           {"Tab\x09 and \x01", 5}, {"Milk", 4}});
  const StoreFolder folder({{"Corner.DAT", store}});
  const Outcome exported = folder.Run({"export", "Corner"});
  // Stops the test here, since importing the output of a failed export would only add a second,
  // misleading failure.
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(folder.Run({"import", "--replace", "Corner", "-"}, exported.out), (Outcome{0, "", ""}));
  EXPECT_EQ(folder.Read("Corner.DAT"), store);
}

TEST(ImportExportTest, TheSampleStoreSurvivesTheRoundTrip) {
  // The sample is read from the source tree but worked on in the test's own folder, so --replace
  // never touches the original.
  const std::string sample = basket::testing::ReadBytes(std::filesystem::path(BASKET_SOURCE_DIR) / "data/Sample.DAT");
  const StoreFolder folder({{"Sample.DAT", sample}});
  const Outcome exported = folder.Run({"export", "Sample"});
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(folder.Run({"import", "--replace", "Sample", "-"}, exported.out).status, 0);
  // Byte equality asks something of the sample too: it must already have the padding and line ends
  // that import writes.
  EXPECT_EQ(folder.Read("Sample.DAT"), sample);
}

TEST(ImportExportTest, TakesWhatSpreadsheetsWrite) {
  const StoreFolder folder;
  // A byte-order mark, a header in capitals, LF line ends, blanks around the
  // aisle, trailing blanks of a name, no header at all in the second file.
  EXPECT_EQ(folder.Run({"import", "A", "-"}, "\xEF\xBB\xBFItem,Aisle\nMilk  , 3 \nBread,+5\n\n").status, 0);
  // The byte-order mark has not become part of the header, and the blanks after "Milk" are gone;
  // the padding to 15 columns could not tell them apart anyway. "+5" is stored as 5, and the empty
  // last line adds no item.
  EXPECT_EQ(folder.Read("A.DAT"), DataFileBytes({{"Milk", 3}, {"Bread", 5}}));
  // The first row is taken as an item when it is not the header, and the last row needs no line
  // end.
  EXPECT_EQ(folder.Run({"import", "B", "-"}, "Milk,3").status, 0);
  EXPECT_EQ(folder.Read("B.DAT"), DataFileBytes({{"Milk", 3}}));
  // An empty text is a store without items and no error: the count 0 and the blank second line are
  // still written.
  EXPECT_EQ(folder.Run({"import", "C", "-"}, "").status, 0);
  EXPECT_EQ(folder.Read("C.DAT"), "0\r\n \r\n");
}

TEST(ImportExportTest, AnExistingStoreIsReplacedOnlyWithReplace) {
  const std::string old = DataFileBytes({{"Jam", 5}});
  const StoreFolder folder({{"CORNER.DAT", old}});
  // "Corner" stands for CORNER.DAT although the letter case differs, and the message gives the
  // file's name as it is in the folder.
  EXPECT_EQ(folder.Run({"import", "Corner", "-"}, "Milk,3\n"),
            (Outcome{2, "", "basketlist: " + folder.Path() + "/CORNER.DAT: exists already: give --replace to replace it\n"}));
  EXPECT_EQ(folder.Read("CORNER.DAT"), old);
  EXPECT_EQ(folder.Run({"import", "--replace", "Corner", "-"}, "Milk,3\n").status, 0);
  EXPECT_EQ(folder.Read("CORNER.DAT"), DataFileBytes({{"Milk", 3}})) << "the file the name stands for is replaced";
  // One entry shows both that no Corner.DAT was made beside the old file and that no working file
  // was left behind.
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"CORNER.DAT"});
}

// --replace allows a store's file to be replaced, not something else that has its name. The folder
// must still be there afterwards.
TEST(ImportExportTest, AStoreWhoseFileIsNoPlainFileIsRefused) {
  const StoreFolder folder;
  std::filesystem::create_directory(folder / "Corner.DAT");
  EXPECT_EQ(folder.Run({"import", "--replace", "Corner", "-"}, "Milk,3\n"),
            (Outcome{2, "", "basketlist: Corner: its file in " + folder.Path() + " is no plain file\n"}));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "Corner.DAT"));
}

TEST(ImportExportTest, AStoreThatCannotBeWrittenIsAFailure) {
  // A path in place of a store's name, so no store folder is needed. The folder in it must not
  // exist on the machine, as the expected message has the system's own words for that.
  const Outcome outcome = RunBasketlistOn({"import", "/nonexistent-basket-folder/X.DAT", "-"}, "Milk,3\n");
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err,
            "basketlist: /nonexistent-basket-folder/X.DAT: cannot be written: No such file or directory (run-time error 3)\n");
}

// A case holds only the part of the message that differs; the test adds the rest. PrintTo shows
// the label, so a failure does not print a CSV of 301 rows.
struct RefusalCase {
  std::string label;
  std::string csv;
  std::string reason;  // after "basketlist: standard input: "
  friend void PrintTo(const RefusalCase& each, std::ostream* os) { *os << each.label; }
};

class ImportRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// Many cases have sound rows before the bad one. That the folder is still empty shows import does
// not leave a store made of the rows it had already read.
TEST_P(ImportRefusalTest, RefusesNamingTheLineAndWritesNothing) {
  const StoreFolder folder;
  EXPECT_EQ(folder.Run({"import", "Corner", "-"}, GetParam().csv),
            (Outcome{2, "", "basketlist: standard input: " + GetParam().reason + "\n"}));
  EXPECT_TRUE(folder.Entries().empty());
}

std::string Rows(int count) {
  std::string rows = "item,aisle\n";
  for (int i = 1; i <= count; ++i) rows += "Item " + std::to_string(i) + "," + std::to_string(i) + "\n";
  return rows;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ImportRefusalTest,
    ::testing::Values(
        RefusalCase{"NameTooLong", "Milk,3\nChocolate chip cookies,8\n",
                    "line 2: \"Chocolate chip cookies\" is longer than 15 characters"},
        RefusalCase{"CharacterOutsideTheCodePage", "Milk,3\nEuro \xE2\x82\xAC sale,8\n",
                    "line 2: \"Euro \xE2\x82\xAC sale\" has '\xE2\x82\xAC', which the code page lacks"},
        // The code page's eighth note is the code of CR, which ends a name in a data file.
        RefusalCase{"CharacterADataFileCannotHold", "Milk,3\nSong \xE2\x99\xAA,8\n",
                    "line 2: \"Song \xE2\x99\xAA\" has '\xE2\x99\xAA', which a data file cannot hold in a name"},
        RefusalCase{"ControlCharacter", "Milk,3\nTab\there,8\n",
                    "line 2: \"Tab\xE2\x97\x8Bhere\" has '\xE2\x97\x8B', which the code page lacks"},
        RefusalCase{"EmptyName", "item,aisle\n,3\n", "line 2: no item name"},
        RefusalCase{"BlankName", "  ,3\n", "line 1: no item name"},
        RefusalCase{"AisleNotANumber", "item,aisle\nMilk,3\nBread,five\n", "line 3: the aisle \"five\" is not a whole number"},
        RefusalCase{"AisleMissing", "Milk,\n", "line 1: the aisle \"\" is not a whole number"},
        RefusalCase{"AisleAboveTheRange", "Milk,32768\n", "line 1: the aisle 32768 is outside -32768..32767"},
        RefusalCase{"AisleBelowTheRange", "Milk,-32769\n", "line 1: the aisle -32769 is outside -32768..32767"},
        RefusalCase{"AisleWithADecimalPoint", "Milk,3.5\n", "line 1: the aisle \"3.5\" is not a whole number"},
        RefusalCase{"MoreThan300Items", Rows(301), "line 302: more than 300 items, which is all a store holds"},
        RefusalCase{"OneField", "Milk,3\nBread\n", "line 2: 1 field: each row is an item and its aisle"},
        RefusalCase{"ThreeFields", "Milk,3,dairy\n", "line 1: 3 fields: each row is an item and its aisle"},
        RefusalCase{"NotUtf8", "Milk,3\nCaf\xE9,2\n", "line 2: not UTF-8 text"},
        RefusalCase{"QuoteNeverClosed", "Milk,3\n\"Bread,5\nEggs,2\n", "line 2: a quoted field that is never closed"},
        RefusalCase{"QuoteInsideAPlainField", "Milk,3\r\nBr\"ead,5\r\n",
                    "line 2: a quote inside a field that does not start with one"},
        RefusalCase{"TextAfterTheClosingQuote", "\"Milk\"x,3\n", "line 1: text after the closing quote of a field"},
        RefusalCase{"LineEndInsideAName", "\"Two\r\nlines\",3\n",
                    "line 1: \"Two\xE2\x99\xAA\xE2\x97\x99lines\" has '\xE2\x99\xAA', which the code page lacks"}),
    basket::testing::CaseLabel());

}  // namespace
}  // namespace basket::basketlist
