// Which file a STORE operand names, and every store file the command refuses
// to load, each with its one line on standard error and exit status 2.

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

std::string ItemLines(int count) {
  std::string lines;
  for (int i = 1; i <= count; ++i) lines += "Item " + std::to_string(i) + std::string(i < 10 ? 9 : i < 100 ? 8 : 7, ' ') + "1\r\n";
  return lines;
}

struct RefusedStoreCase {
  std::string label;
  std::map<std::string, std::string> files;
  std::string operand;
  std::string err;  // "{dir}" is the folder
  friend void PrintTo(const RefusedStoreCase& each, std::ostream* os) { *os << each.label; }
};

class RefusedStoreTest : public ::testing::TestWithParam<RefusedStoreCase> {};

TEST_P(RefusedStoreTest, SaysWhichFileAndWhy) {
  const StoreFolder folder(GetParam().files);
  std::string err = GetParam().err;
  // The folder's path is known only once the case runs, so it is filled in here. Only the first
  // "{dir}" is replaced, 5 being its length; a message without one, as for an operand that is no
  // store name, stays as it is.
  if (const std::size_t at = err.find("{dir}"); at != std::string::npos) err.replace(at, 5, folder.Path());
  // Comparing the whole Outcome also demands that nothing reaches standard output when a store is
  // refused.
  EXPECT_EQ(folder.Run({"show", GetParam().operand}), (Outcome{2, "", err}));
}

// The files start with a line for the item count and a line holding one blank, and the items
// follow. HOME.DAT and home.dat are both equally near to "Home" and neither is exact, so no store
// is picked. In OutOfStep the Tea line ends before any aisle number, and the file is reported in
// the same words as one whose count is "two". Huge.DAT has a valid count and item; 3 + 3 + 18
// bytes plus 1,048,576 blanks put it 24 bytes over the limit.
INSTANTIATE_TEST_SUITE_P(
    Stores, RefusedStoreTest,
    ::testing::Values(
        RefusedStoreCase{"NoSuchStore", {{"Home.DAT", "0\r\n \r\n"}}, "Corner",
                         "basketlist: Corner: no such store in {dir}\n"},
        RefusedStoreCase{"TwoFilesDifferingInCase", {{"HOME.DAT", "0\r\n \r\n"}, {"home.dat", "0\r\n \r\n"}}, "Home",
                         "basketlist: Home: no such store in {dir}\n"},
        RefusedStoreCase{"NotAStoreName", {}, "", "basketlist: : not a store name\n"},
        RefusedStoreCase{"NameTheProgramCannotType", {}, "\xE2\x82\xAC", "basketlist: \xE2\x82\xAC: not a store name\n"},
        RefusedStoreCase{"MoreThan300Items", {{"Big.DAT", "301\r\n \r\n" + ItemLines(301)}}, "Big",
                         "basketlist: {dir}/Big.DAT: more than 300 items: the program does not load it\n"},
        RefusedStoreCase{"NegativeCount", {{"Neg.DAT", "-1\r\n \r\n"}}, "Neg",
                         "basketlist: {dir}/Neg.DAT: a negative item count: the program does not load it\n"},
        // 65537 reduced to 16 bits would be one item.
        RefusedStoreCase{"CountBeyondSixteenBits", {{"Wrap.DAT", "65537\r\n \r\n" + ItemLines(2)}}, "Wrap",
                         "basketlist: {dir}/Wrap.DAT: more than 300 items: the program does not load it\n"},
        RefusedStoreCase{"OverOneMegabyte", {{"Huge.DAT", "1\r\n \r\n" + ItemLines(1) + std::string(1 << 20, ' ')}},
                         "Huge", "basketlist: {dir}/Huge.DAT: over 1 MB: the program does not load it\n"},
        RefusedStoreCase{"BadCount", {{"Bad.DAT", "two\r\n \r\n"}}, "Bad",
                         "basketlist: {dir}/Bad.DAT: a number that is not an integer: the program stops loading it "
                         "with run-time error 106 (basketlist check shows where)\n"},
        RefusedStoreCase{"OutOfStep", {{"Bad.DAT", "2\r\n \r\nTea\r\nCoffee         8\r\n"}}, "Bad",
                         "basketlist: {dir}/Bad.DAT: a number that is not an integer: the program stops loading it "
                         "with run-time error 106 (basketlist check shows where)\n"},
        RefusedStoreCase{"PathThatDoesNotExist", {}, "/nonexistent-basket-folder/Home.DAT",
                         "basketlist: /nonexistent-basket-folder/Home.DAT: No such file or directory\n"}),
    basket::testing::CaseLabel());

// The messages for unreadable numbers send the user to `check`, but the size limit comes before
// that: `check` gives the same refusal as `show`.
TEST(StoreOperandTest, AFileOverOneMegabyteIsNotChecked) {
  const StoreFolder folder({{"Huge.DAT", "1\r\n \r\n" + ItemLines(1) + std::string(1 << 20, ' ')}});
  EXPECT_EQ(folder.Run({"check", "Huge"}),
            (Outcome{2, "", "basketlist: " + folder.Path() + "/Huge.DAT: over 1 MB: the program does not load it\n"}));
}

// The upper edge of the limit: 300 items load, where the 301 of the refused case above do not.
TEST(StoreOperandTest, ExactlyThreeHundredItemsLoad) {
  const StoreFolder folder({{"Big.DAT", "300\r\n \r\n" + ItemLines(300)}});
  EXPECT_EQ(folder.Run({"export", "Big"}).status, 0);
}

TEST(StoreOperandTest, APathIsTakenAsItStandsAndANameIsLookedUpInTheFolder) {
  const StoreFolder folder({{"Home.DAT", DataFileBytes({{"Milk", 3}})},
                            {"Supermar.DAT", DataFileBytes({{"Tea", 2}})},
                            {"odd.dat", DataFileBytes({{"Jam", 5}})}});
  // Keeps only standard output, so an operand that was refused would show up as an empty string in
  // the comparisons.
  const auto shown = [&folder](const std::string& operand) { return folder.Run({"export", operand}).out; };
  EXPECT_EQ(shown("Home"), "item,aisle\r\nMilk,3\r\n");
  EXPECT_EQ(shown("Supermarket"), "item,aisle\r\nTea,2\r\n") << "only the first 8 characters count";
  EXPECT_EQ(shown("ODD"), "item,aisle\r\nJam,5\r\n") << "the one name differing in letter case";
  EXPECT_EQ(shown(folder.Path() + "/odd.dat"), "item,aisle\r\nJam,5\r\n");
  // The operand has no slash and is still taken as a path, so the folder's odd.dat is not
  // considered, although it differs only in letter case. The check relies on the current folder
  // having no odd.DAT.
  EXPECT_EQ(folder.Run({"export", "odd.DAT"}).err, "basketlist: odd.DAT: No such file or directory\n")
      << "a path counts from the current folder, not from --dir";
}

TEST(StoreOperandTest, FileNamesInMessagesAreUtf8WithoutControlCharacters) {
  // The first name begins with an escape byte, which would start a terminal sequence if printed
  // raw; the second holds the code-page byte 0x82. Both files are also unloadable, one for a count
  // that is no number and one for a negative count, so that their names have to appear in
  // messages.
  const StoreFolder folder({{"Home.DAT", DataFileBytes({{"Milk", 3}})},
                            {"\x1B[2J.DAT", "x\r\n"},
                            {"Caf\x82.DAT", "-1\r\n"}});
  // Sorting by Home also reads the other stores in the folder, and each one that cannot be loaded
  // costs a line. The expected text fixes the order of the lines too: the name starting with 0x1B
  // comes before the one starting with C. The escape byte is shown as U+2190 and 0x82 as U+00E9,
  // both in UTF-8.
  const Outcome outcome = folder.Run({"sort", "Home"}, "Tea\n");
  EXPECT_EQ(outcome.err,
            "basketlist: " + folder.Path() + "/\xE2\x86\x90[2J.DAT: left out of the other stores: a number that is "
            "not an integer: the program stops loading it with run-time error 106 (basketlist check shows where)\n"
            "basketlist: " + folder.Path() + "/Caf\xC3\xA9.DAT: left out of the other stores: a negative item count: "
            "the program does not load it\n");
}

}  // namespace
}  // namespace basket::basketlist
