/*
 * Runs CheckDataFile over whole store files held in strings and compares its findings, and the
 * number of item lines it counts, with what each case expects. The constants and ItemLines supply
 * sound pieces of a file, so that a case spells out little more than the part that is wrong. One
 * parameterised test does all the checking, and a new case needs just another entry in the list.
 */
#include "basketlist/stores/store_checker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_label.h"

namespace basket::basketlist {

// Failure messages show findings as the command prints them.
void PrintTo(const Finding& finding, std::ostream* os) {
  *os << finding.line << ": " << finding.message << (finding.changesItems ? "" : " (items as written)");
}

namespace {

// One file and what the checker must say of it. The label names the test, and PrintTo shows it in
// place of the raw bytes, which may hold control characters.
struct CheckCase {
  std::string label;
  std::string bytes;
  std::vector<Finding> findings;
  int itemLines;
  friend void PrintTo(const CheckCase& each, std::ostream* os) { *os << each.label; }
};

class StoreCheckerTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(StoreCheckerTest, ReportsWhatTheProgramWouldReadOtherThanMeant) {
  // Both results come from a single call, so a case with no findings still proves that the lines
  // were recognised.
  const CheckedFile checked = CheckDataFile(GetParam().bytes);
  EXPECT_EQ(checked.findings, GetParam().findings);
  EXPECT_EQ(checked.itemLines, GetParam().itemLines);
}

// Findings after which the program still reads the items as the lines hold them.
constexpr bool kAsWritten = false;

const std::string kHeader2 = "2\r\n \r\n";
// The name fills 15 characters, padded with blanks, and the aisle starts at the sixteenth. Taking
// out one blank would make this a short name field.
const std::string kMilk = "Milk           3\r\n";
const std::string kBread = "Bread          5\r\n";
// The tail of the message for a name field of the wrong length. The cases put the number found in
// front of it: 5 for "Tea 8", where the aisle is swallowed by the field, and 0 for an empty line.
const std::string kOutOfStep =
    " characters, not 15: the program takes the aisle from the next line and reads on out of step";

// Gives count sound item lines, each in aisle 1. The numbers keep the names distinct, or every
// line after the first would add a duplicate finding to the case.
std::string ItemLines(int count) {
  std::string lines;
  for (int i = 1; i <= count; ++i) {
    std::string name = "Item " + std::to_string(i);
    // Here resize pads with blanks and cuts nothing, as the longest name used, "Item 301", has 8
    // characters.
    name.resize(15, ' ');
    lines += name + "1\r\n";
  }
  return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Files, StoreCheckerTest,
    ::testing::Values(
        CheckCase{"Sound", kHeader2 + kMilk + kBread, {}, 2},
        CheckCase{"SoundEmptyList", "0\r\n \r\n", {}, 0},
        CheckCase{"SoundEmptyFile", "", {}, 0},
        CheckCase{"SoundWithFifteenCharacterNameAndNegativeAisle", "1\r\n \r\nChocolate chips-7\r\n", {}, 1},
        CheckCase{"SoundWithCtrlZAtTheEnd", kHeader2 + kMilk + kBread + "\x1A", {}, 2},
        CheckCase{"SoundWithAnEmptyLineAtTheEnd", kHeader2 + kMilk + kBread + "\r\n", {}, 2},
        CheckCase{"LineFeedsAlone",
                  "2\n \nMilk           3\r\nBread          5\n",
                  {{1, "ends in LF alone, not CR LF (and so do 2 more lines)", kAsWritten}},
                  2},
        CheckCase{"CarriageReturnAlone", "1\r \r\n" + kMilk, {{1, "ends in CR alone, not CR LF", kAsWritten}}, 1},
        CheckCase{"NoLineEndAtTheEnd", kHeader2 + kMilk + "Bread          5",
                  {{4, "the last line has no line end, not CR LF", kAsWritten}}, 2},
        CheckCase{"CountAboveTheItems", "3\r\n \r\n" + kMilk + kBread,
                  {{1, "the count says 3 items, but 2 item lines follow: the program reads 1 empty item at the end"}}, 2},
        CheckCase{"CountBelowTheItems", "1\r\n \r\n" + kMilk + kBread + kMilk,
                  {{1, "the count says 1 items, but 3 item lines follow: the program never reads lines 4 to 5"},
                   {5, "\"Milk\" is on line 3 already: the program only ever finds the first", kAsWritten}},
                  3},
        CheckCase{"CountOneBelow", "1\r\n \r\n" + kMilk + kBread,
                  {{1, "the count says 1 items, but 2 item lines follow: the program never reads line 4"}}, 2},
        CheckCase{"CountNotANumber", "two\r\n \r\n" + kMilk,
                  {{1, "the count \"two\" is not a number: the program stops with run-time error 106"}}, 1},
        CheckCase{"NoCount", "\r\n \r\n" + kMilk,
                  {{1, "no item count: the program looks for it on the lines that follow"}}, 1},
        CheckCase{"NegativeCount", "-1\r\n \r\n" + kMilk,
                  {{1, "a negative count: the program does not load this file"}}, 1},
        CheckCase{"CountBeyondSixteenBits", "65537\r\n \r\n" + kMilk,
                  {{1, "a count of 65537, more than the 300 items the program holds: it does not load this file"}}, 1},
        CheckCase{"MoreThan300Items", "301\r\n \r\n" + ItemLines(301),
                  {{1, "a count of 301, more than the 300 items the program holds: it does not load this file"},
                   {303, "more than 300 item lines: the program's lists hold no more"}},
                  301},
        CheckCase{"Exactly300ItemsAreSound", "300\r\n \r\n" + ItemLines(300), {}, 300},
        CheckCase{"SomethingOnLine2", "1\r\nMilk           3\r\n" + kBread,
                  {{2, "holds \"Milk           3\": the program skips this line whatever it holds"}}, 1},
        CheckCase{"ShortNameField", kHeader2 + "Tea 8\r\n" + kBread, {{3, "the name field has 5" + kOutOfStep}}, 2},
        CheckCase{"EmptyItemLine", kHeader2 + "\r\n" + kBread, {{3, "the name field has 0" + kOutOfStep}}, 2},
        CheckCase{"NoAisleAfterTheNameField", kHeader2 + "Chocolate chips   \r\n" + kBread,
                  {{3, "no aisle after the name field: the program takes the aisle from the next line and reads on "
                       "out of step"}},
                  2},
        CheckCase{"AisleNotANumber", kHeader2 + "Milk           3a\r\n" + kBread,
                  {{3, "the aisle \"3a\" is not a number: the program stops with run-time error 106"}}, 2},
        CheckCase{"AisleOutOfRange", kHeader2 + "Milk           70000\r\n" + kBread,
                  {{3, "the aisle 70000 is outside -32768..32767: the program reads it as 4464"}}, 2},
        CheckCase{"AisleOutOfRangeToZero", "1\r\n \r\nMilk           65536\r\n",
                  {{3, "the aisle 65536 is outside -32768..32767: the program reads it as 0"},
                   {3, "\"Milk\" has aisle 0: the program never lists it", kAsWritten}},
                  1},
        CheckCase{"AisleZero", kHeader2 + "Salt           0\r\n" + kBread,
                  {{3, "\"Salt\" has aisle 0: the program never lists it", kAsWritten}}, 2},
        CheckCase{"DuplicateName", kHeader2 + kMilk + "Milk           7\r\n",
                  {{4, "\"Milk\" is on line 3 already: the program only ever finds the first", kAsWritten}}, 2},
        CheckCase{"TextAfterCtrlZ", kHeader2 + kMilk + kBread + "\x1A" "Eggs           2\r\n",
                  {{5, "a Ctrl-Z ends the data here: the program never reads the 18 bytes after it"}}, 2},
        CheckCase{"CtrlZInsideALine", kHeader2 + kMilk + "Bre\x1A" "ad          5\r\n",
                  {{4, "a Ctrl-Z ends the data here: the program never reads the 15 bytes after it"},
                   {4, "the last line has no line end, not CR LF", kAsWritten},
                   {4, "the name field has 3" + kOutOfStep}},
                  2},
        CheckCase{"CodePageNamesShownInUtf8", kHeader2 + "Caf\x82           0\r\n" + kBread,
                  {{3, "\"Caf\xC3\xA9\" has aisle 0: the program never lists it", kAsWritten}}, 2},
        // A whole line quoted, or an aisle, shows no more than its first 40 characters.
        CheckCase{"LongTextsAreQuotedShort", "1\r\n" + std::string(100, 'x') + "\r\nMilk           " +
                                                 std::string(60, '1') + "\r\n",
                  {{2, "holds \"" + std::string(40, 'x') + "\xE2\x80\xA6\": the program skips this line whatever it holds"},
                   {3, "the aisle " + std::string(40, '1') + "\xE2\x80\xA6 is outside -32768..32767: the program reads it as " +
                           "29127"}},
                  1}),
    basket::testing::CaseLabel());

}  // namespace
}  // namespace basket::basketlist
