// normalize on hand-edited files: what it says, its exit status, and the
// file it leaves, which is exactly what the program loads from the old one
// in the program's own bytes, or the old file itself where it refuses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basketlist/basketlist_run.h"
#include "support/case_label.h"

namespace basket::basketlist {
namespace {

using testing::DataFileBytes;
using testing::Outcome;
using testing::StoreFolder;

// Runs normalize on a folder with a single Shop.DAT and compares what it says, its status, the
// bytes of the file afterwards and the folder's entries. Two tables feed the same test: files
// whose form alone is off, which are rewritten when needed, and files the program misreads, which
// are left as they are unless --force is given. The constants below are the files and messages
// that several cases share. A last test covers a file that cannot be loaded, where --force does
// not help either.
const std::string kSound = DataFileBytes({{"Milk", 3}, {"Bread", 5}});

// The texts leave out the file's path, since the test's folder is known only when it runs. `out`
// is filled for refused cases too: the findings go to standard output and the refusal to standard
// error. A refused case has the same bytes in `before` and `after`.
struct NormalizeCase {
  std::string label;
  std::string before;
  std::vector<std::string> options;
  int status;
  std::string out;  // each line after "{dir}/Shop.DAT"
  std::string err;  // after "basketlist: {dir}/Shop.DAT: ", when there is one
  std::string after;
  friend void PrintTo(const NormalizeCase& each, std::ostream* os) { *os << each.label; }
};

class NormalizeTest : public ::testing::TestWithParam<NormalizeCase> {};

// Every line of `text` with the file's name in front of it.
std::string Prefixed(const std::string& text, const std::string& label) {
  // ":1: a\n: b\n" becomes two lines that both start with the path, and an empty text stays empty.
  // A text that is not empty must end in a newline, because the loop moves on to the place behind
  // each one it finds.
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    out += label + text.substr(at, end - at + 1);
    at = end + 1;
  }
  return out;
}

// Status 0 means that the file was sound or has been rewritten, 1 that it was refused. In the
// misread cases the numbers can be followed by hand: the aisle 70000 is read as 70000 - 65536 =
// 4464, and the 18 bytes after the Ctrl-Z are 15 for the name, 1 for the aisle and 2 for the line
// end.
TEST_P(NormalizeTest, SaysWhatChangesAndLeavesThisFile) {
  const NormalizeCase& c = GetParam();
  const StoreFolder folder({{"Shop.DAT", c.before}});
  std::vector<std::string> words = {"normalize", "Shop"};
  // The options go behind the store's name, so --force must be understood there too.
  words.insert(words.end(), c.options.begin(), c.options.end());
  const std::string label = folder.Path() + "/Shop.DAT";
  // An empty `err` means that nothing at all is on standard error, not even the prefix.
  EXPECT_EQ(folder.Run(words),
            (Outcome{c.status, Prefixed(c.out, label), c.err.empty() ? "" : "basketlist: " + label + ": " + c.err + "\n"}));
  EXPECT_EQ(folder.Read("Shop.DAT"), c.after);
  // No backup and no half-written copy may stay beside the file, whether it was rewritten or
  // refused.
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"Shop.DAT"});
}

// Its "see above" points to the findings, which are given in full before a refusal, so the user
// can judge what --force would make final.
const std::string kRefused =
    "not rewritten: the program does not read its lines as written (see above); --force rewrites it with what the "
    "program reads";
// "Milk" ends before its 15 columns are full, so its aisle comes from the next line, the lone 3,
// and the second item is then read from the Bread line. That makes Milk 3 and Bread 5, which is
// why the forced case ends as kSound although the lines looked broken.
const std::string kOutOfStep = "2\r\n \r\nMilk\r\n3\r\nBread          5\r\n";
// The findings stand in the order of the lines. With --force the same text comes first and the
// list of changes follows it, so both cases build on this constant.
const std::string kOutOfStepFindings =
    ":1: the count says 2 items, but 3 item lines follow: the program never reads line 5\n"
    ":3: the name field has 4 characters, not 15: the program takes the aisle from the next line and reads on out of "
    "step\n"
    ":4: the name field has 1 characters, not 15: the program takes the aisle from the next line and reads on out of "
    "step\n";
// Three item lines under a count of 2: Eggs is in the file but is never loaded. Rewriting would
// remove it for good, hence the refusal without --force.
const std::string kCountBelow =
    "2\r\n \r\nMilk           3\r\nBread          5\r\nEggs           2\r\n";

// These all give status 0 without --force, because the rewriting changes bytes but not what the
// program loads. " 02 items" already counts as 2, "+3  dairy" as 3 and "$5" as 5. An empty file
// loads as a store without items, so it gains the count 0 and the blank second line. A change of
// line ends is reported once for each kind with its number of lines, other changes line by line.
INSTANTIATE_TEST_SUITE_P(
    Files, NormalizeTest,
    ::testing::Values(
        NormalizeCase{"AlreadySound", kSound, {}, 0, ": in the program's format already, 2 items\n", "", kSound},
        NormalizeCase{"EmptyFile", "", {}, 0, ":1: new: \"0\"\n:2: new: \" \"\n: rewritten, 0 items\n", "",
                      "0\r\n \r\n"},
        NormalizeCase{"LineFeeds", "2\n \nMilk           3\nBread          5\n", {}, 0,
                      ": line ends: 4 lines ended in LF alone, now in CR LF\n: rewritten, 2 items\n", "", kSound},
        NormalizeCase{"CarriageReturnsAndNoLastLineEnd", "2\r \rMilk           3\rBread          5", {}, 0,
                      ": line ends: 3 lines ended in CR alone, now in CR LF\n"
                      ": line ends: the last line had none, now CR LF\n: rewritten, 2 items\n",
                      "", kSound},
        NormalizeCase{"CountBlanksAndTextAfterTheAisle",
                      " 02 items\r\n\r\nMilk              +3  dairy\r\nBread          $5\r\n", {}, 0,
                      ":1: \" 02 items\" is now \"2\"\n:2: \"\" is now \" \"\n"
                      ":3: \"Milk              +3  dairy\" is now \"Milk           3\"\n"
                      ":4: \"Bread          $5\" is now \"Bread          5\"\n: rewritten, 2 items\n",
                      "", kSound},
        NormalizeCase{"EmptyLinesAndACtrlZAtTheEnd", kSound + "\r\n\r\n\x1A", {}, 0,
                      ": the Ctrl-Z that ended the data: dropped\n:5: \"\": dropped\n:6: \"\": dropped\n"
                      ": rewritten, 2 items\n",
                      "", kSound},
        NormalizeCase{"CodePageNamesShownInUtf8", "1\n \nCaf\x82           2\n", {}, 0,
                      ": line ends: 3 lines ended in LF alone, now in CR LF\n: rewritten, 1 item\n", "",
                      DataFileBytes({{"Caf\x82", 2}})}),
    basket::testing::CaseLabel());

// Where the program would not read the lines as written, the file stays as
// it is, unless --force makes what the program reads final.
INSTANTIATE_TEST_SUITE_P(
    Misread, NormalizeTest,
    ::testing::Values(
        NormalizeCase{"LinesNeverRead", kCountBelow, {}, 1,
                      ":1: the count says 2 items, but 3 item lines follow: the program never reads line 5\n", kRefused,
                      kCountBelow},
        NormalizeCase{"LinesNeverReadForced", kCountBelow, {"--force"}, 0,
                      ":1: the count says 2 items, but 3 item lines follow: the program never reads line 5\n"
                      ":5: \"Eggs           2\": dropped\n: rewritten, 2 items\n",
                      "", kSound},
        // The aisle of "Milk" is taken from the line after it.
        NormalizeCase{"OutOfStep", kOutOfStep, {}, 1, kOutOfStepFindings, kRefused, kOutOfStep},
        NormalizeCase{"OutOfStepForced", kOutOfStep, {"--force"}, 0,
                      kOutOfStepFindings +
                          ":3: \"Milk\" is now \"Milk           3\"\n:4: \"3\" is now \"Bread          5\"\n"
                          ":5: \"Bread          5\": dropped\n: rewritten, 2 items\n",
                      "", kSound},
        NormalizeCase{"EmptyItemsAfterTheLastLine", "3\r\n \r\nMilk           3\r\n", {"--force"}, 0,
                      ":1: the count says 3 items, but 1 item lines follow: the program reads 2 empty items at the "
                      "end\n:4: new: \"               0\"\n:5: new: \"               0\"\n: rewritten, 3 items\n",
                      "", DataFileBytes({{"Milk", 3}, {"", 0}, {"", 0}})},
        NormalizeCase{"SomethingOnLine2", "1\r\nMilk           3\r\nBread          5\r\n", {}, 1,
                      ":2: holds \"Milk           3\": the program skips this line whatever it holds\n", kRefused,
                      "1\r\nMilk           3\r\nBread          5\r\n"},
        NormalizeCase{"AnAisleReduced", "1\r\n \r\nMilk           70000\r\n", {}, 1,
                      ":3: the aisle 70000 is outside -32768..32767: the program reads it as 4464\n", kRefused,
                      "1\r\n \r\nMilk           70000\r\n"},
        NormalizeCase{"ACtrlZBeforeTheEnd", kSound + "\x1A" "Eggs           2\r\n", {"--force"}, 0,
                      ":5: a Ctrl-Z ends the data here: the program never reads the 18 bytes after it\n"
                      ": the Ctrl-Z that ended the data and the 18 bytes after it: dropped\n: rewritten, 2 items\n",
                      "", kSound}),
    basket::testing::CaseLabel());

// "3a" runs a letter straight into the number, unlike "+3  dairy" above, where a blank ends it.
// Loading stops there, so there is no reading that --force could make final, and the status is 2
// and not the 1 of a refusal.
TEST(NormalizeRefusalTest, AFileTheProgramDoesNotLoadIsLeftAlone) {
  const std::string bad = "1\r\n \r\nMilk           3a\r\n";
  const StoreFolder folder({{"Shop.DAT", bad}});
  EXPECT_EQ(folder.Run({"normalize", "--force", "Shop"}),
            (Outcome{2, "",
                     "basketlist: " + folder.Path() +
                         "/Shop.DAT: a number that is not an integer: the program stops loading it with run-time "
                         "error 106 (basketlist check shows where)\n"}));
  // The old bytes must still be there although --force was given: a file that fails to load may
  // not be emptied or cut short.
  EXPECT_EQ(folder.Read("Shop.DAT"), bad);
}

}  // namespace
}  // namespace basket::basketlist
