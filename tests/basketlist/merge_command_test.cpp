// basketlist merge as git runs it, on three files of git's kind of name: the
// merged store written over OURS in the program's exact format, what standard
// error says about each conflict and the line that takes theirs, the items
// left out past 300, and the versions that are not merged at all, OURS then
// untouched.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "basketlist/basketlist_run.h"
#include "support/case_label.h"

namespace basket::basketlist {
namespace {

using testing::DataFileBytes;
using testing::Outcome;
using testing::StoreFolder;
using Items = std::vector<std::pair<std::string, int>>;

// The three names carry no .DAT and start with a dot, so a merge has to take its files as the
// paths it is given. They also stand in alphabetical order, the order in which the folder's
// entries are compared below.
constexpr const char* kBase = ".merge_file_Ab1";
constexpr const char* kOurs = ".merge_file_Cd2";
constexpr const char* kTheirs = ".merge_file_Ef3";

// gtest builds a new fixture object for each test, so no test sees another's files. Within one
// test the folder is shared by every call of Merge.
class MergeCommandTest : public ::testing::Test {
 protected:
  // Adds the three versions to the folder and runs merge on them. The store's name comes as a list
  // of words so that a test can leave it out: an explicit {} gives an empty list, not the default,
  // and the command then gets only the three paths.
  Outcome Merge(const std::string& base, const std::string& ours, const std::string& theirs,
                const std::vector<std::string>& name = {"stores/Sample.DAT"}) {
    folder.Add(kBase, base);
    // A merge writes its result over this file, so it is added again on every call. Without that,
    // a test that merges in a loop would start its second round from the first one's result.
    folder.Add(kOurs, ours);
    folder.Add(kTheirs, theirs);
    // The order base, ours, theirs is part of the command's interface, the same as %O %A %B in a
    // git merge driver. With the last two swapped the result would land in theirs, and the tests
    // read it from ours.
    std::vector<std::string> words{"merge", Path(kBase), Path(kOurs), Path(kTheirs)};
    words.insert(words.end(), name.begin(), name.end());
    return testing::RunBasketlistOn(words);
  }
  [[nodiscard]] std::string Path(const std::string& file) const { return (folder / file).string(); }
  [[nodiscard]] std::string Ours() const { return folder.Read(kOurs); }

  StoreFolder folder;
};

// One merge with its whole expected result. The texts are file contents rather than items, so a
// case can also give an empty file or other line ends.
struct MergeCase {
  std::string label;
  std::string base;
  std::string ours;
  std::string theirs;
  // In the order the merged store must have, since the test compares bytes and a right set of
  // items in a wrong order fails.
  Items merged;
  std::string err;  // empty: a merge that settled everything, status 0
  // gtest finds this by argument-dependent lookup and prints the label for a failed case instead
  // of a dump of the stores.
  friend void PrintTo(const MergeCase& each, std::ostream* os) { *os << each.label; }
};

// MergeCommandTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class MergeCaseTest : public MergeCommandTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(MergeCaseTest, WritesTheMergedStoreOverOursAndSaysWhatItKept) {
  const MergeCase& c = GetParam();
  const Outcome outcome = Merge(c.base, c.ours, c.theirs);
  // The status is derived from the expected text: 0 when nothing is to be said, 1 when there is a
  // conflict. Standard output must stay empty in both.
  EXPECT_EQ(outcome, (Outcome{c.err.empty() ? 0 : 1, "", c.err}));
  EXPECT_EQ(Ours(), DataFileBytes(c.merged));
  // Shows that no temporary file stays beside the three, and that the store's name is used for
  // messages only: no stores/Sample.DAT appears in the folder.
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{kBase, kOurs, kTheirs})) << "a file left behind";
}

const Items kHome = {{"Milk", 3}, {"Bread", 1}};
// The opening lines of a conflict at Milk. The item is named as base had it, aisle 3, whatever
// either side made of it; a case appends the lines for ours, theirs and the way to take theirs.
const std::string kConflictAtMilk =
    "basketlist: stores/Sample.DAT: a conflict at Milk, aisle 3; the merged store keeps ours\n"
    "  as it was: Milk, aisle 3\n";
// The closing line for exactly one conflict. With two the wording changes to "ours kept at each:
// run a line above", so those cases spell it out themselves.
const std::string kOneConflict =
    "basketlist: stores/Sample.DAT: merged with 1 conflict, ours kept at it: run the line above to take theirs, "
    "then git add the store\n";

// Each case merges item by item against base. In AChangeAndADeletion ours moves Milk from 3 to 4
// and theirs drops Bread: different items, so both edits hold and Milk 4 alone is left. In
// AChangeAgainstAChange the sides give Milk 4 and 5, which is a conflict: ours stays, yet Tea,
// which only theirs added, still comes in. In AnEmptyBase every item counts as added, so theirs
// gives Milk and Bread, and ours adds only Tea, because Bread 1 is there already.
INSTANTIATE_TEST_SUITE_P(
    Stores, MergeCaseTest,
    ::testing::Values(
        // Theirs in its order, then what ours added.
        MergeCase{"AdditionsOnBothSides",
                  DataFileBytes(kHome),
                  DataFileBytes({{"Milk", 3}, {"Bread", 1}, {"Basil", 7}}),
                  DataFileBytes({{"Milk", 3}, {"Bread", 1}, {"Apricots", 4}}),
                  {{"Milk", 3}, {"Bread", 1}, {"Apricots", 4}, {"Basil", 7}},
                  ""},
        MergeCase{"AChangeAndADeletion",
                  DataFileBytes(kHome),
                  DataFileBytes({{"Milk", 4}, {"Bread", 1}}),
                  DataFileBytes({{"Milk", 3}}),
                  {{"Milk", 4}},
                  ""},
        MergeCase{"TheSecondOfTwoAlikeDeletedAndAnotherChanged",
                  DataFileBytes({{"Milk", 3}, {"Bread", 1}, {"Milk", 3}}),
                  DataFileBytes({{"Milk", 3}, {"Bread", 2}, {"Milk", 3}}),
                  DataFileBytes({{"Milk", 3}, {"Bread", 1}}),
                  {{"Milk", 3}, {"Bread", 2}},
                  ""},
        // Both made the store before they first met; an item both have is
        // kept once.
        MergeCase{"AnEmptyBase",
                  "",
                  DataFileBytes({{"Bread", 1}, {"Tea", 7}}),
                  DataFileBytes(kHome),
                  {{"Milk", 3}, {"Bread", 1}, {"Tea", 7}},
                  ""},
        MergeCase{"TheSameChangeOnBothSides",
                  DataFileBytes(kHome),
                  DataFileBytes({{"Milk", 4}, {"Bread", 1}}),
                  DataFileBytes({{"Milk", 4}, {"Bread", 1}}),
                  {{"Milk", 4}, {"Bread", 1}},
                  ""},
        // A version with other line ends is read as the program reads it; the
        // merged store is in the program's format.
        MergeCase{"LineEndsOfAnEditor",
                  "2\n \nMilk           3\nBread          1\n",
                  DataFileBytes({{"Milk", 3}, {"Bread", 1}, {"Basil", 7}}),
                  "2\r \rMilk           3\rBread          1",
                  {{"Milk", 3}, {"Bread", 1}, {"Basil", 7}},
                  ""},
        MergeCase{"AChangeAgainstAChange",
                  DataFileBytes(kHome),
                  DataFileBytes({{"Milk", 4}, {"Bread", 1}}),
                  DataFileBytes({{"Milk", 5}, {"Bread", 1}, {"Tea", 7}}),
                  {{"Milk", 4}, {"Bread", 1}, {"Tea", 7}},
                  kConflictAtMilk +
                      "  ours:      Milk, aisle 4\n  theirs:    Milk, aisle 5\n"
                      "  to take theirs: basketlist set stores/Sample.DAT Milk 5\n" +
                      kOneConflict},
        // The names quoted for the shell; theirs by a new name and an aisle.
        MergeCase{"ARenameAgainstARename",
                  DataFileBytes(kHome),
                  DataFileBytes({{"Oat milk", 3}, {"Bread", 1}}),
                  DataFileBytes({{"Kid's milk", 5}, {"Bread", 1}}),
                  {{"Oat milk", 3}, {"Bread", 1}},
                  "basketlist: stores/Sample.DAT: a conflict at Milk, aisle 3; the merged store keeps ours\n"
                  "  as it was: Milk, aisle 3\n  ours:      Oat milk, aisle 3\n  theirs:    Kid's milk, aisle 5\n"
                  "  to take theirs: basketlist rename stores/Sample.DAT 'Oat milk' 'Kid'\\''s milk' && "
                  "basketlist set stores/Sample.DAT 'Kid'\\''s milk' 5\n" +
                      kOneConflict},
        MergeCase{"AChangeAgainstADeletion",
                  DataFileBytes(kHome),
                  DataFileBytes({{"Milk", 4}, {"Bread", 1}}),
                  DataFileBytes({{"Bread", 1}}),
                  {{"Milk", 4}, {"Bread", 1}},
                  kConflictAtMilk +
                      "  ours:      Milk, aisle 4\n  theirs:    deleted\n"
                      "  to take theirs: basketlist remove stores/Sample.DAT Milk\n" +
                      kOneConflict},
        MergeCase{"ADeletionAgainstAChange",
                  DataFileBytes(kHome),
                  DataFileBytes({{"Bread", 1}}),
                  DataFileBytes({{"Milk", 5}, {"Bread", 1}}),
                  {{"Bread", 1}},
                  kConflictAtMilk +
                      "  ours:      deleted\n  theirs:    Milk, aisle 5\n"
                      "  to take theirs: basketlist add stores/Sample.DAT Milk 5\n" +
                      kOneConflict},
        // basketlist's edits find the first item of a name, which is not this one.
        MergeCase{"AConflictAtTheSecondOfAName",
                  DataFileBytes({{"Milk", 1}, {"Milk", 3}}),
                  DataFileBytes({{"Milk", 1}, {"Milk", 4}}),
                  DataFileBytes({{"Milk", 1}, {"Milk", 5}}),
                  {{"Milk", 1}, {"Milk", 4}},
                  kConflictAtMilk +
                      "  ours:      Milk, aisle 4\n  theirs:    Milk, aisle 5\n"
                      "  to take theirs: by hand: no basketlist line reaches this item\n" +
                      kOneConflict},
        // Which of two alike each side changed or deleted cannot be told: each
        // place is a conflict, each read one way, and the two lines together
        // give theirs.
        MergeCase{"OneOfTwoAlikeDeletedAgainstOneChanged",
                  DataFileBytes({{"Milk", 3}, {"Milk", 3}}),
                  DataFileBytes({{"Milk", 3}}),
                  DataFileBytes({{"Milk", 4}, {"Milk", 3}}),
                  {{"Milk", 3}},
                  kConflictAtMilk +
                      "  ours:      Milk, aisle 3\n  theirs:    Milk, aisle 4\n"
                      "  (ours changed or deleted 1 of the 2 items Milk, aisle 3, and which cannot be "
                      "told: the versions above read it as this one)\n"
                      "  to take theirs: basketlist set stores/Sample.DAT Milk 4\n" +
                      kConflictAtMilk +
                      "  ours:      deleted\n  theirs:    Milk, aisle 3\n"
                      "  (theirs changed or deleted 1 of the 2 items Milk, aisle 3, and which cannot "
                      "be told: the versions above read it as this one)\n"
                      "  to take theirs: basketlist add stores/Sample.DAT Milk 3\n"
                      "basketlist: stores/Sample.DAT: merged with 2 conflicts, ours kept at each: "
                      "run a line above to take theirs, then git add the store\n"},
        MergeCase{"TwoConflicts",
                  DataFileBytes(kHome),
                  DataFileBytes({{"Milk", 4}, {"Bread", 2}}),
                  DataFileBytes({{"Milk", 5}, {"Bread", 3}}),
                  {{"Milk", 4}, {"Bread", 2}},
                  kConflictAtMilk + "  ours:      Milk, aisle 4\n  theirs:    Milk, aisle 5\n"
                                    "  to take theirs: basketlist set stores/Sample.DAT Milk 5\n"
                                    "basketlist: stores/Sample.DAT: a conflict at Bread, aisle 1; the merged store "
                                    "keeps ours\n  as it was: Bread, aisle 1\n  ours:      Bread, aisle 2\n"
                                    "  theirs:    Bread, aisle 3\n"
                                    "  to take theirs: basketlist set stores/Sample.DAT Bread 3\n"
                                    "basketlist: stores/Sample.DAT: merged with 2 conflicts, ours kept at each: run a "
                                    "line above to take theirs, then git add the store\n"}),
    basket::testing::CaseLabel());

TEST_F(MergeCommandTest, TheStoreInTheLineToRunIsAPathThatIsNoOption) {
  const std::string base = DataFileBytes(kHome);
  const std::string ours = DataFileBytes({{"Milk", 4}, {"Bread", 1}});
  const std::string theirs = DataFileBytes({{"Milk", 5}, {"Bread", 1}});
  // Pairs of the name given and the form expected in the suggested line. A blank needs quotes, a
  // leading dash needs ./ so that it is not read as an option, and a bare word without .DAT gets
  // ./ too, because basketlist also takes such a word as a store's short name, as the print tests
  // do with Home for Home.DAT.
  for (const auto& [name, inLine] : std::vector<std::pair<std::string, std::string>>{{"Sample.DAT", "Sample.DAT"},
                                                                                     {"My store.DAT", "'My store.DAT'"},
                                                                                     {"-odd.DAT", "./-odd.DAT"},
                                                                                     {"Sample", "./Sample"}}) {
    const Outcome outcome = Merge(base, ours, theirs, {name});
    // The text searched for runs from the line's indent to its line end, so extra words after the
    // aisle would fail too.
    EXPECT_NE(outcome.err.find("  to take theirs: basketlist set " + inLine + " Milk 5\n"), std::string::npos)
        << outcome.err;
  }
}

// Without NAME the store is OURS itself.
TEST_F(MergeCommandTest, WithoutANameTheMessagesNameOurs) {
  // Ours also lacks Bread, which theirs left as base had it. That deletion is no conflict, so Milk
  // is the only one.
  const Outcome outcome =
      Merge(DataFileBytes(kHome), DataFileBytes({{"Milk", 4}}), DataFileBytes({{"Milk", 5}, {"Bread", 1}}), {});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("basketlist: " + Path(kOurs) + ": a conflict at Milk, aisle 3"), std::string::npos)
      << outcome.err;
  // The path is expected as it stands, without quotes or ./, although the file has no .DAT: the
  // folder in front already makes it a path. This relies on a folder path without characters the
  // shell would need quoted.
  EXPECT_NE(outcome.err.find("basketlist set " + Path(kOurs) + " Milk 5"), std::string::npos) << outcome.err;
}

// Makes count items with distinct names, so that no two are alike and each can be matched with
// certainty. Aisles run from 1 to 20: item 1 gets 2, item 19 gets 20 and item 20 gets 1 again,
// never 0.
Items Numbered(std::string_view prefix, int count) {
  Items items;
  for (int i = 1; i <= count; ++i) items.emplace_back(std::string(prefix) + std::to_string(i), i % 20 + 1);
  return items;
}

// Takes first by value and appends to that copy, so the test can build ours, theirs and the
// expected store from one unchanged base.
Items Joined(Items first, const Items& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// 297 shared items, 2 from ours and 3 from theirs make 302. Ours alone holds 299, which leaves
// room for one of theirs: Apricots, the first it added, gets in, and Basil and Capers are left
// out.
TEST_F(MergeCommandTest, PastThreeHundredItemsOursIsKeptAndWhatTheirsAddedIsNamed) {
  const Items base = Numbered("Item ", 297);
  const Items ours = Joined(base, {{"Xylitol", 2}, {"Yeast", 3}});
  const Items theirs = Joined(base, {{"Apricots", 4}, {"Basil", 7}, {"Capers", 9}});
  const Outcome outcome = Merge(DataFileBytes(base), DataFileBytes(ours), DataFileBytes(theirs));
  // There is no conflict here, yet the status is 1, because part of theirs is missing from the
  // result. The whole text is compared, so no summary of conflicts may follow it.
  EXPECT_EQ(outcome, (Outcome{1, "",
                              "basketlist: stores/Sample.DAT: together the two would hold 302 items, 2 more than "
                              "the 300 a store holds; the merged store keeps ours and leaves out 2 items theirs "
                              "added:\n  Basil, aisle 7\n  Capers, aisle 9\n"}));
  // What fits of theirs still goes before what ours added, the same order as in a merge with room
  // to spare: 297 + 1 + 2 = 300.
  EXPECT_EQ(Ours(), DataFileBytes(Joined(Joined(base, {{"Apricots", 4}}), {{"Xylitol", 2}, {"Yeast", 3}})));
}

// A merge refused because of one version. In these cases the other two are good stores, so the
// message can only come from the version named in side.
struct UnmergedCase {
  std::string label;
  std::string base;
  std::string ours;
  std::string theirs;
  // One of base, ours or theirs. It is printed in the message and also picks the file; any other
  // word would be taken for theirs.
  std::string side;    // the version not merged
  // Only the part between the file's path and "; the store is left as ours", which the test adds
  // around it.
  std::string reason;  // why
  friend void PrintTo(const UnmergedCase& each, std::ostream* os) { *os << each.label; }
};

class UnmergedTest : public MergeCommandTest, public ::testing::WithParamInterface<UnmergedCase> {};

TEST_P(UnmergedTest, IsStatus2WithItsReasonAndOursUntouched) {
  const UnmergedCase& c = GetParam();
  const std::string file = c.side == "base" ? kBase : c.side == "ours" ? kOurs : kTheirs;
  const Outcome outcome = Merge(c.base, c.ours, c.theirs);
  // Status 2 keeps a refusal apart from status 1, where a merged store was written but needs a
  // look.
  EXPECT_EQ(outcome, (Outcome{2, "",
                              "basketlist: stores/Sample.DAT: not merged: " + c.side + " (" + Path(file) +
                                  "): " + c.reason + "; the store is left as ours\n"}));
  // Compared with the very bytes given, not with a store built from items, so even an ours that is
  // itself refused, such as the one over 1 MB, must come through unchanged.
  EXPECT_EQ(Ours(), c.ours);
}

const std::string kGood = DataFileBytes(kHome);
// Count, blank line and name fields are all in order, with 2 items announced and 2 present. The x
// where an aisle belongs is the only fault.
const std::string kCut = "2\r\n \r\nMilk           3\r\nSalt           x\r\n";

// An item line is a name padded to 15 characters, then the aisle. A shorter line makes the reader
// take the aisle from the next one. In AConflictMarkerLeftIn the marker has 12 characters, and the
// next line starts with Bread, which is no number, so loading stops. In ANameFieldCutShort the
// next line is 1, so loading would go on, and only the length of the field, 5, gives it away.
// OverTheSizeLimit puts 1,048,576 blanks after a good store, so it passes the limit by that
// store's own length.
INSTANTIATE_TEST_SUITE_P(
    Versions, UnmergedTest,
    ::testing::Values(
        UnmergedCase{"ABadNumber", kGood, kGood, kCut, "theirs",
                     "a number that is not an integer: the program stops loading it with run-time error 106 "
                     "(basketlist check shows where)"},
        UnmergedCase{"OverThreeHundredItems", DataFileBytes(Numbered("Item ", 301)), kGood, kGood, "base",
                     "more than 300 items: the program does not load it"},
        UnmergedCase{"OverTheSizeLimit", kGood, kGood + std::string(std::size_t{1} << 20, ' '), kGood, "ours",
                     "over 1 MB: the program does not load it"},
        // What a resolution by hand left: the program would lose the last item.
        UnmergedCase{"ACountBelowTheItemLines", kGood, kGood,
                     "2\r\n \r\nMilk           3\r\nBread          1\r\nBasil          7\r\n", "theirs",
                     "line 1: the count says 2 items, but 3 item lines follow: the program never reads line 5"},
        // Read out of step, the next line's name is taken for an aisle.
        UnmergedCase{"AConflictMarkerLeftIn", kGood, kGood,
                     "3\r\n \r\nMilk           3\r\n<<<<<<< HEAD\r\nBread          1\r\n", "theirs",
                     "a number that is not an integer: the program stops loading it with run-time error 106 "
                     "(basketlist check shows where)"},
        // Out of step, but every word it takes for an aisle is a number.
        UnmergedCase{"ANameFieldCutShort", kGood, kGood, "3\r\n \r\nMilk           3\r\nBread\r\n1\r\n", "theirs",
                     "line 4: the name field has 5 characters, not 15: the program takes the aisle from the next "
                     "line and reads on out of step"}),
    basket::testing::CaseLabel());

// Does not go through Merge, which would create all three files. Base is given as a path that was
// never added.
TEST_F(MergeCommandTest, AMissingFileIsStatus2WithOursUntouched) {
  const std::string ours = DataFileBytes({{"Milk", 4}});
  folder.Add(kOurs, ours);
  folder.Add(kTheirs, DataFileBytes({{"Milk", 5}}));
  const Outcome outcome = testing::RunBasketlistOn({"merge", Path("gone"), Path(kOurs), Path(kTheirs), "S.DAT"});
  // The reason is the system's own text for a file that does not exist, set in the same frame as
  // the other refusals.
  EXPECT_EQ(outcome, (Outcome{2, "",
                              "basketlist: S.DAT: not merged: base (" + Path("gone") +
                                  "): No such file or directory; the store is left as ours\n"}));
  EXPECT_EQ(Ours(), ours);
}

}  // namespace
}  // namespace basket::basketlist
