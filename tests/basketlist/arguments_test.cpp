/*
 * Checks how a list of words, without the program's own name, becomes one Arguments value: a
 * subcommand, its operands in order, and the option fields. The plain tests call ParseArguments
 * and compare the fields; they cover where options may stand, where they end, and the values left
 * when none is given. The table at the end holds word lists that are refused, each with the reason
 * expected in the CommandFailure thrown. The tests share no state, so their order does not matter.
 */
#include "basketlist/commands/arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basketlist/text/command_failure.h"
#include "support/case_label.h"

namespace basket::basketlist {
namespace {

// An option's value is the next word or follows "=". The word after "--dir" is used up as its
// value, so "stores" is not taken for the subcommand and "sort", the first free word, is.
TEST(ArgumentsTest, OptionsStandAnywhereInEitherForm) {
  const Arguments arguments = ParseArguments({"--dir", "stores", "sort", "--format=markdown", "Home", "-"});
  EXPECT_EQ(arguments.subcommand, Subcommand::kSort);
  // A lone "-" is kept as an operand rather than refused as an option; sort and import take it for
  // standard input.
  EXPECT_EQ(arguments.operands, (std::vector<std::string>{"Home", "-"}));
  EXPECT_EQ(arguments.format, OutputFormat::kMarkdown);
  EXPECT_EQ(arguments.folder, "stores");

  // Options may also stand between operands: "--replace" and "--dir=/x" are lifted out, and "Home"
  // and "list.csv" keep their order.
  const Arguments import = ParseArguments({"import", "Home", "--replace", "--dir=/x", "list.csv"});
  EXPECT_EQ(import.subcommand, Subcommand::kImport);
  EXPECT_TRUE(import.replace);
  EXPECT_EQ(import.folder, "/x");
  EXPECT_EQ(import.operands, (std::vector<std::string>{"Home", "list.csv"}));
}

// Store names are looked up in the folder field, so its default must be "." and not an empty text.
TEST(ArgumentsTest, DefaultsAreTextAndTheCurrentFolder) {
  const Arguments arguments = ParseArguments({"show", "Home"});
  EXPECT_EQ(arguments.format, OutputFormat::kText);
  EXPECT_EQ(arguments.folder, ".");
  EXPECT_FALSE(arguments.replace);
}

// Neither "--odd" nor "-x" is a known option, so both would be refused without the "--". The "--"
// itself does not appear among the operands.
TEST(ArgumentsTest, DoubleDashEndsTheOptions) {
  EXPECT_EQ(ParseArguments({"check", "--", "--odd", "-x"}).operands, (std::vector<std::string>{"--odd", "-x"}));
}

// Names and aisles may begin with "-", as the aisle -2 does here, so an edit's own options have to
// come before its store. "--dir" is still read as an option because it stands before "set".
TEST(ArgumentsTest, AfterTheStoreOfAnEditEveryWordIsAnOperand) {
  const Arguments set = ParseArguments({"--dir", "stores", "set", "Home", "-2 for 1", "-2"});
  EXPECT_EQ(set.subcommand, Subcommand::kSet);
  EXPECT_EQ(set.operands, (std::vector<std::string>{"Home", "-2 for 1", "-2"}));
  EXPECT_EQ(set.folder, "stores");
  // Read as options, these two words would set the folder to "--help"; here they are the old name
  // and the new one.
  EXPECT_EQ(ParseArguments({"rename", "Home", "--dir", "--help"}).operands,
            (std::vector<std::string>{"Home", "--dir", "--help"}));
  // The first "--" still ends the options; a later one is a name.
  EXPECT_EQ(ParseArguments({"remove", "Home", "--", "-x"}).operands, (std::vector<std::string>{"Home", "-x"}));
  // The first "--" is dropped and "Home" is the store; the second "--" is then the item's name and
  // "-1" its aisle, which makes the three operands that add takes.
  EXPECT_EQ(ParseArguments({"add", "--", "Home", "--", "-1"}).operands, (std::vector<std::string>{"Home", "--", "-1"}));
  // Elsewhere options may follow the store as ever.
  EXPECT_TRUE(ParseArguments({"normalize", "Home", "--force"}).force);
}

// git gives the merge driver and the diff's textconv file names, which may
// begin with "-" (a store named so in the work tree).
TEST(ArgumentsTest, AfterMergeAndTextconvEveryWordIsAnOperand) {
  // These commands have no store to wait for, so the options end right at the subcommand: "--dir"
  // counts only because it comes before "merge". The four words after it fill BASE, OURS, THEIRS
  // and NAME.
  const Arguments merge = ParseArguments({"--dir", "x", "merge", ".merge_file_a", "-b", "--c", "-x.DAT"});
  EXPECT_EQ(merge.subcommand, Subcommand::kMerge);
  EXPECT_EQ(merge.operands, (std::vector<std::string>{".merge_file_a", "-b", "--c", "-x.DAT"}));
  // A file named "--help" has to reach textconv as its one operand rather than bring up the help.
  EXPECT_EQ(ParseArguments({"textconv", "--help"}).operands, (std::vector<std::string>{"--help"}));
  // The first "--" still ends the options, as after an edit's store.
  EXPECT_EQ(ParseArguments({"textconv", "--", "--"}).operands, (std::vector<std::string>{"--"}));
  EXPECT_EQ(ParseArguments({"git-setup"}).subcommand, Subcommand::kGitSetup);
}

// The field is an optional character, empty when no separator is named, so that a comma asked for
// can be told from no choice at all.
TEST(ArgumentsTest, SeparatorsByName) {
  EXPECT_FALSE(ParseArguments({"export", "Home"}).separator.has_value());
  EXPECT_EQ(ParseArguments({"export", "--separator", ",", "Home"}).separator, ',');
  EXPECT_EQ(ParseArguments({"export", "--separator=;", "Home"}).separator, ';');
  // A tab can be given by name or as the character itself; both end as '\t'.
  EXPECT_EQ(ParseArguments({"import", "--separator", "tab", "Home", "-"}).separator, '\t');
  EXPECT_EQ(ParseArguments({"import", "--separator", "\t", "Home", "-"}).separator, '\t');
  EXPECT_EQ(ParseArguments({"import", "--separator=semicolon", "Home", "-"}).separator, ';');
  EXPECT_EQ(ParseArguments({"export", "--separator", "comma", "Home"}).separator, ',');
}

// Asking for help or the version comes before the operand check: "sort" alone is refused for want
// of a store, yet "sort --help" is accepted.
TEST(ArgumentsTest, HelpAndVersionNeedNothingElse) {
  EXPECT_TRUE(ParseArguments({"--help"}).help);
  EXPECT_TRUE(ParseArguments({"-h"}).help);
  EXPECT_TRUE(ParseArguments({"sort", "--help"}).help);
  EXPECT_TRUE(ParseArguments({"--version"}).version);
}

// One refused list of words. The reason leaves out the "basketlist: " prefix too, as the test adds
// both ends.
struct UsageCase {
  std::string label;
  std::vector<std::string> words;
  std::string reason;  // before " (basketlist --help tells how)"
  // GoogleTest finds this by argument-dependent lookup and prints the label in place of the
  // object's raw bytes.
  friend void PrintTo(const UsageCase& each, std::ostream* os) { *os << each.label; }
};

class UsageErrorTest : public ::testing::TestWithParam<UsageCase> {};

// Only a CommandFailure is caught; an exception of another type leaves the body, and GoogleTest
// reports it as a failure.
TEST_P(UsageErrorTest, SaysWhatIsWrong) {
  try {
    (void)ParseArguments(GetParam().words);
    // Reached only when the words were accepted, so a row that stops being an error cannot pass
    // silently.
    FAIL() << "no error";
  } catch (const CommandFailure& failure) {
    // The whole text is compared, so "sort takes STORE [FILE]" must arrive as "basketlist: sort
    // takes STORE [FILE] (basketlist --help tells how)".
    EXPECT_EQ(std::string(failure.what()), "basketlist: " + GetParam().reason + " (basketlist --help tells how)");
  }
}

// A known option given to the wrong subcommand has its own reason, apart from an unknown option.
// In SetWithAnOptionAfterTheStore "--force" is already an operand, so the complaint is four
// operands where three are taken, not that --force is for normalize. A print command of blanks and
// a tab counts as empty, while one with no word after it lacks a value.
INSTANTIATE_TEST_SUITE_P(
    Words, UsageErrorTest,
    ::testing::Values(UsageCase{"Nothing", {}, "no subcommand given"},
                      UsageCase{"OptionsOnly", {"--dir", "x"}, "no subcommand given"},
                      UsageCase{"UnknownSubcommand", {"list", "Home"}, "no subcommand 'list'"},
                      UsageCase{"UnknownOption", {"sort", "--sorted", "Home"}, "no option '--sorted'"},
                      UsageCase{"ShortOptionUnknown", {"sort", "-x", "Home"}, "no option '-x'"},
                      UsageCase{"UnknownFormat", {"show", "--format", "pdf", "Home"},
                                "no format 'pdf': text, markdown, csv, json or html"},
                      UsageCase{"FormatWithoutValue", {"show", "Home", "--format"}, "option '--format' needs a value"},
                      UsageCase{"DirWithoutValue", {"show", "Home", "--dir"}, "option '--dir' needs a value"},
                      UsageCase{"FlagWithValue", {"import", "--replace=yes", "A", "b.csv"},
                                "option '--replace' takes no value"},
                      UsageCase{"SortWithoutStore", {"sort"}, "sort takes STORE [FILE]"},
                      UsageCase{"SortWithTwoFiles", {"sort", "A", "b", "c"}, "sort takes STORE [FILE]"},
                      UsageCase{"ShowWithTwoStores", {"show", "A", "B"}, "show takes STORE"},
                      UsageCase{"DiffWithOneStore", {"diff", "A"}, "diff takes STORE1 STORE2"},
                      UsageCase{"CheckWithNothing", {"check"}, "check takes STORE..."},
                      UsageCase{"ImportWithoutCsv", {"import", "A"}, "import takes STORE FILE.csv"},
                      UsageCase{"ExportWithTwo", {"export", "A", "B"}, "export takes STORE"},
                      UsageCase{"FormatForDiff", {"diff", "--format", "json", "A", "B"}, "--format is for sort and show"},
                      UsageCase{"FormatForExport", {"export", "--format", "csv", "A"}, "--format is for sort and show"},
                      UsageCase{"ReplaceForSort", {"sort", "--replace", "A"}, "--replace is for import"},
                      UsageCase{"SeparatorForShow", {"show", "--separator", ";", "A"},
                                "--separator is for import and export"},
                      UsageCase{"UnknownSeparator", {"export", "--separator", "|", "A"},
                                "no separator '|': comma, semicolon or tab (or ',', ';')"},
                      UsageCase{"ForceForImport", {"import", "--force", "A", "b.csv"}, "--force is for normalize"},
                      UsageCase{"AddWithoutAisle", {"add", "A", "Milk"}, "add takes STORE NAME AISLE"},
                      UsageCase{"SetWithAnOptionAfterTheStore", {"set", "A", "Milk", "3", "--force"},
                                "set takes STORE NAME AISLE"},
                      UsageCase{"RenameWithoutNewName", {"rename", "A", "Milk"}, "rename takes STORE NAME NEWNAME"},
                      UsageCase{"RemoveWithTwoNames", {"remove", "A", "Milk", "Tea"}, "remove takes STORE NAME"},
                      UsageCase{"NormalizeWithTwoStores", {"normalize", "A", "B"}, "normalize takes STORE"},
                      UsageCase{"MergeWithTwoFiles", {"merge", "a", "b"}, "merge takes BASE OURS THEIRS [NAME]"},
                      UsageCase{"MergeWithFive", {"merge", "a", "b", "c", "d", "e"},
                                "merge takes BASE OURS THEIRS [NAME]"},
                      UsageCase{"TextconvWithNothing", {"textconv"}, "textconv takes FILE"},
                      UsageCase{"GitSetupWithAnOperand", {"git-setup", "here"}, "git-setup takes no operands"},
                      UsageCase{"FormatForGitSetup", {"git-setup", "--format", "csv"}, "--format is for sort and show"},
                      // --print and its command.
                      UsageCase{"PrintForDiff", {"diff", "--print", "A", "B"}, "--print is for sort and show"},
                      UsageCase{"PrintWithAFormat", {"show", "--print", "--format", "csv", "A"},
                                "--print prints the printer's layout, which takes no --format"},
                      UsageCase{"CommandWithoutPrint", {"show", "--print-command=lp", "A"},
                                "--print-command goes with --print"},
                      UsageCase{"EmptyPrintCommand", {"show", "--print", "--print-command=", "A"},
                                "option '--print-command' needs a command"},
                      UsageCase{"BlankPrintCommand", {"show", "--print", "--print-command= \t ", "A"},
                                "option '--print-command' needs a command"},
                      UsageCase{"PrintCommandWithoutValue", {"show", "A", "--print", "--print-command"},
                                "option '--print-command' needs a value"},
                      UsageCase{"PrintWithValue", {"show", "--print=lp", "A"}, "option '--print' takes no value"}),
    basket::testing::CaseLabel());

}  // namespace
}  // namespace basket::basketlist
