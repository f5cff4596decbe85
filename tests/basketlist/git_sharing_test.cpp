// Stores shared through git by two machines of a household: a bare
// repository and two clones, A set up by basketlist git-setup and B by the
// manual's lines typed by hand. Each change is made on one machine, pushed,
// made on the other and brought together by git pull, whose merge of the
// store is basketlist merge's; the store then holds every change, with its
// count right, on both machines. A change against a change is a conflict
// that git reports, settled by the line the merge prints and git add; git
// diff and git log -p show a store one item a line.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "basketlist/basketlist_run.h"
#include "basketlist/git_household.h"
#include "program/program.h"
#include "support/case_label.h"
#include "support/headless_backend.h"

namespace basket::basketlist {
namespace {

using testing::DataFileBytes;
using testing::GitHousehold;
using testing::Words;
using Items = std::vector<std::pair<std::string, int>>;

enum class Machine { kA, kB };

// What one machine does to the store before the two meet.
struct Change {
  Items made;                // the store made anew from these, when not empty
  std::vector<Words> edits;  // basketlist's words, in the stores' folder
  std::string typed;         // at the full-screen program's editing menu of the store, when not empty
};

class GitSharingTest : public ::testing::Test {
 protected:
  GitSharingTest() : a_(house_.Clone("a")) {
    GitHousehold::ExpectDone(house_.Basketlist(a_ / "stores", {"git-setup"}), "basketlist git-setup");
    house_.Commit(a_, "Store files merged item by item");
    GitHousehold::ExpectDone(house_.Git(a_, {"push", "--quiet", "-u", "origin", "main"}), "git push");
    b_ = house_.Clone("b");
    const std::vector<std::string> byHand = testing::ManualLines("git config ");
    EXPECT_EQ(byHand.size(), 3u) << "the manual's lines to type";
    for (const std::string& line : byHand) GitHousehold::ExpectDone(house_.Shell(b_, line), line);
  }

  [[nodiscard]] const std::filesystem::path& Top(Machine machine) const { return machine == Machine::kA ? a_ : b_; }
  [[nodiscard]] std::filesystem::path Store(Machine machine) const { return Top(machine) / "stores/Shop.DAT"; }
  [[nodiscard]] std::string StoreBytes(Machine machine) const { return basket::testing::ReadBytes(Store(machine)); }

  // The store made on A and brought to B.
  void Share(const Items& items) {
    basket::testing::WriteBytes(Store(Machine::kA), DataFileBytes(items));
    house_.Commit(a_, "Shop");
    GitHousehold::ExpectDone(house_.Git(a_, {"push", "--quiet"}), "git push");
    GitHousehold::ExpectDone(house_.Git(b_, {"pull", "--quiet"}), "git pull");
  }

  void Make(Machine machine, const Change& change) {
    const std::filesystem::path stores = Top(machine) / "stores";
    if (!change.made.empty()) {
      const std::filesystem::path list = house_.Scratch() / "list.csv";
      std::string csv;
      for (const auto& [name, aisle] : change.made) csv += name + "," + std::to_string(aisle) + "\n";
      basket::testing::WriteBytes(list, csv);
      GitHousehold::ExpectDone(house_.Basketlist(stores, {"import", "Shop", list.string()}), "basketlist import");
    }
    for (const Words& words : change.edits) GitHousehold::ExpectDone(house_.Basketlist(stores, words), words[0]);
    if (!change.typed.empty()) EditOnTheFullScreen(stores, change.typed);
  }

  // The full-screen program in the clone's stores folder, on the headless
  // back end: Edit a Current List, the store, the keys, and out.
  static void EditOnTheFullScreen(const std::filesystem::path& stores, const std::string& typed) {
    HeadlessBackend keys;
    Program program(keys, stores);
    keys.PushKeys("3Shop\r" + typed + "QQ");
    EXPECT_EQ(program.Run(), 0);
    EXPECT_EQ(keys.PendingKeys(), 0u);
  }

  // Made and committed on `machine`, then pushed.
  void MakeAndPush(Machine machine, const Change& change) {
    Make(machine, change);
    house_.Commit(Top(machine), "Changed on " + Top(machine).filename().string());
    GitHousehold::ExpectDone(house_.Git(Top(machine), {"push", "--quiet"}), "git push");
  }

  void MakeAndCommit(Machine machine, const Change& change) {
    Make(machine, change);
    house_.Commit(Top(machine), "Changed on " + Top(machine).filename().string());
  }

  // The store as the program reads it: no finding, and its items.
  void ExpectSound(Machine machine, std::size_t items) const {
    const e2e::PlainRun check = house_.Basketlist(Top(machine) / "stores", {"check", "Shop"});
    EXPECT_EQ(check.status.ShellStatus(), 0) << check.standardOutput << check.standardError;
    EXPECT_EQ(check.standardOutput,
              "Shop.DAT: sound, " + std::to_string(items) + (items == 1 ? " item\n" : " items\n"));
  }

  void ExpectNothingUnmerged(Machine machine) const {
    const e2e::PlainRun status = house_.Git(Top(machine), {"status", "--porcelain"});
    EXPECT_EQ(status.standardOutput, "") << status.standardError;
  }

  GitHousehold house_;
  std::filesystem::path a_;
  std::filesystem::path b_;
};

struct SharingCase {
  std::string label;
  Items base;    // empty: each machine makes the store before they first meet
  Change there;  // made on the other machine and pushed first
  Change here;   // then made on the merging machine, which pulls
  Items merged;
  friend void PrintTo(const SharingCase& each, std::ostream* os) { *os << each.label; }
};

class GitPullTest : public GitSharingTest, public ::testing::WithParamInterface<std::tuple<SharingCase, Machine>> {};

TEST_P(GitPullTest, TheStoreHoldsEveryChangeOnBothMachines) {
  const auto& [c, here] = GetParam();
  const Machine there = here == Machine::kA ? Machine::kB : Machine::kA;
  if (!c.base.empty()) Share(c.base);
  MakeAndPush(there, c.there);
  MakeAndCommit(here, c.here);
  const e2e::PlainRun pull = house_.Git(Top(here), {"pull", "--no-rebase"});
  EXPECT_EQ(pull.status.ShellStatus(), 0) << pull.standardOutput << pull.standardError;
  EXPECT_EQ(StoreBytes(here), DataFileBytes(c.merged));
  ExpectSound(here, c.merged.size());
  ExpectNothingUnmerged(here);
  // The merge, pushed, is the other machine's too.
  GitHousehold::ExpectDone(house_.Git(Top(here), {"push", "--quiet"}), "git push");
  GitHousehold::ExpectDone(house_.Git(Top(there), {"pull", "--quiet"}), "git pull");
  EXPECT_EQ(StoreBytes(there), DataFileBytes(c.merged));
}

const Items kShop = {{"Milk", 3}, {"Bread", 1}};

// Each case merged on A, set up by git-setup, and on B, set up by hand.
const std::vector<SharingCase> kSharingCases = {
    {"AdditionsOnBothSides",
     kShop,
     {{}, {{"add", "Shop", "Apricots", "4"}}, ""},
     {{}, {{"add", "Shop", "Basil", "7"}}, ""},
     {{"Milk", 3}, {"Bread", 1}, {"Apricots", 4}, {"Basil", 7}}},
    {"AChangeHereAndADeletionThere",
     kShop,
     {{}, {{"remove", "Shop", "Bread"}}, ""},
     {{}, {{"set", "Shop", "Milk", "4"}}, ""},
     {{"Milk", 4}}},
    // The second Milk deleted: the first renamed out of the way, the name
    // removed, the first given its name back.
    {"TheSecondOfTwoMilkDeletedThereAndBreadChangedHere",
     {{"Milk", 3}, {"Bread", 1}, {"Milk", 3}},
     {{}, {{"rename", "Shop", "Milk", "Cream"}, {"remove", "Shop", "Milk"}, {"rename", "Shop", "Cream", "Milk"}}, ""},
     {{}, {{"set", "Shop", "Bread", "2"}}, ""},
     {{"Milk", 3}, {"Bread", 2}}},
    {"MadeOnBothMachinesBeforeTheyMet",
     {},
     {kShop, {}, ""},
     {{{"Bread", 1}, {"Tea", 7}}, {}, ""},
     {{"Milk", 3}, {"Bread", 1}, {"Tea", 7}}},
    {"TheFullScreenProgramThereAndBasketlistHere",
     kShop,
     {{}, {}, "1Jam\r4\r\r"},
     {{}, {{"set", "Shop", "Milk", "4"}}, ""},
     {{"Milk", 4}, {"Bread", 1}, {"Jam", 4}}},
    {"BasketlistThereAndTheFullScreenProgramHere",
     kShop,
     {{}, {{"add", "Shop", "Tea", "7"}}, ""},
     {{}, {}, "2Milk\rMilk\r5\r\r"},
     {{"Milk", 5}, {"Bread", 1}, {"Tea", 7}}},
};

INSTANTIATE_TEST_SUITE_P(Households, GitPullTest,
                         ::testing::Combine(::testing::ValuesIn(kSharingCases),
                                            ::testing::Values(Machine::kA, Machine::kB)),
                         [](const ::testing::TestParamInfo<std::tuple<SharingCase, Machine>>& each) {
                           return std::get<0>(each.param).label +
                                  (std::get<1>(each.param) == Machine::kA ? "_OnA" : "_OnB");
                         });

// The line after "to take theirs: " in what the merge said.
std::string LineTakingTheirs(const std::string& said, std::string_view item) {
  const std::size_t conflict = said.find("a conflict at " + std::string(item));
  const std::string lead = "  to take theirs: ";
  const std::size_t start = said.find(lead, conflict);
  if (conflict == std::string::npos || start == std::string::npos) return "";
  const std::size_t end = said.find('\n', start);
  return said.substr(start + lead.size(), end - start - lead.size());
}

std::string ConflictReport(std::string_view item, int loaded, int ours, int theirs) {
  const std::string name(item);
  return "basketlist: stores/Shop.DAT: a conflict at " + name + ", aisle " + std::to_string(loaded) +
         "; the merged store keeps ours\n  as it was: " + name + ", aisle " + std::to_string(loaded) +
         "\n  ours:      " + name + ", aisle " + std::to_string(ours) + "\n  theirs:    " + name + ", aisle " +
         std::to_string(theirs) + "\n  to take theirs: basketlist set stores/Shop.DAT " + name + " " +
         std::to_string(theirs) + "\n";
}

// B pulls A's changes to the two items it changed too: git reports the
// conflict, the store holds B's versions and loads, the line takes A's Milk,
// and git commit -a keeps the store as it then is.
TEST_F(GitSharingTest, AChangeAgainstAChangeIsAConflictSettledByTheLineItPrintsAndGitCommit) {
  Share(kShop);
  MakeAndPush(Machine::kA, {{}, {{"set", "Shop", "Milk", "5"}, {"set", "Shop", "Bread", "2"}}, ""});
  MakeAndCommit(Machine::kB, {{}, {{"set", "Shop", "Milk", "4"}, {"set", "Shop", "Bread", "3"}}, ""});
  const e2e::PlainRun pull = house_.Git(b_, {"pull", "--no-rebase"});
  EXPECT_EQ(pull.status.ShellStatus(), 1) << pull.standardError;
  const std::string& said = pull.standardError + pull.standardOutput;
  EXPECT_NE(said.find(ConflictReport("Milk", 3, 4, 5) + ConflictReport("Bread", 1, 3, 2)), std::string::npos) << said;
  EXPECT_NE(said.find("CONFLICT (content): Merge conflict in stores/Shop.DAT"), std::string::npos) << said;
  EXPECT_EQ(StoreBytes(Machine::kB), DataFileBytes({{"Milk", 4}, {"Bread", 3}}));
  ExpectSound(Machine::kB, 2);

  GitHousehold::ExpectDone(house_.Shell(b_, LineTakingTheirs(said, "Milk")), LineTakingTheirs(said, "Milk"));
  GitHousehold::ExpectDone(house_.Git(b_, {"commit", "--quiet", "-a", "--no-edit"}), "git commit -a");
  EXPECT_EQ(StoreBytes(Machine::kB), DataFileBytes({{"Milk", 5}, {"Bread", 3}}));
  ExpectNothingUnmerged(Machine::kB);
  const e2e::PlainRun parents = house_.Git(b_, {"rev-list", "--parents", "-n", "1", "HEAD"});
  EXPECT_EQ(std::count(parents.standardOutput.begin(), parents.standardOutput.end(), ' '), 2) << "a merge commit";
}

// During a rebase ours is the other machine's side: the line that takes
// theirs keeps A's own change, and git add and git rebase --continue finish.
TEST_F(GitSharingTest, TheSameWithGitPullRebase) {
  Share(kShop);
  MakeAndPush(Machine::kB, {{}, {{"set", "Shop", "Milk", "4"}}, ""});
  MakeAndCommit(Machine::kA, {{}, {{"set", "Shop", "Milk", "5"}, {"add", "Shop", "Tea", "7"}}, ""});
  const e2e::PlainRun pull = house_.Git(a_, {"pull", "--rebase"});
  EXPECT_NE(pull.status.ShellStatus(), 0) << pull.standardError;
  const std::string said = pull.standardError + pull.standardOutput;
  EXPECT_NE(said.find(ConflictReport("Milk", 3, 4, 5)), std::string::npos) << said;
  EXPECT_EQ(StoreBytes(Machine::kA), DataFileBytes({{"Milk", 4}, {"Bread", 1}, {"Tea", 7}}));
  ExpectSound(Machine::kA, 3);

  GitHousehold::ExpectDone(house_.Shell(a_, LineTakingTheirs(said, "Milk")), LineTakingTheirs(said, "Milk"));
  GitHousehold::ExpectDone(house_.Git(a_, {"add", "stores/Shop.DAT"}), "git add");
  GitHousehold::ExpectDone(house_.Git(a_, {"rebase", "--continue"}), "git rebase --continue");
  EXPECT_EQ(StoreBytes(Machine::kA), DataFileBytes({{"Milk", 5}, {"Bread", 1}, {"Tea", 7}}));
  ExpectNothingUnmerged(Machine::kA);
  const e2e::PlainRun parents = house_.Git(a_, {"rev-list", "--parents", "-n", "1", "HEAD"});
  EXPECT_EQ(std::count(parents.standardOutput.begin(), parents.standardOutput.end(), ' '), 1) << "no merge commit";
}

// The sample store with a name in the code page beside Milk.
std::string SampleWithCremeFraiche() {
  std::string sample = basket::testing::ReadBytes(std::filesystem::path(BASKET_SOURCE_DIR) / "data/Sample.DAT");
  const std::string milk = "Milk           3\r\n";
  sample.insert(sample.find(milk) + milk.size(),
                "Cr\x8Ame fra\x8C"
                "che  2\r\n");
  return "49" + sample.substr(sample.find("\r\n"));
}

// Only the lines of the diff that came or went.
std::vector<std::string> ChangedLines(const std::string& diff) {
  std::vector<std::string> changed;
  std::istringstream lines(diff);
  std::string line;
  while (std::getline(lines, line)) {
    if ((line.starts_with("-") && !line.starts_with("---")) || (line.starts_with("+") && !line.starts_with("+++"))) {
      changed.push_back(line);
    }
  }
  return changed;
}

class GitDiffTest : public GitSharingTest, public ::testing::WithParamInterface<Machine> {};

TEST_P(GitDiffTest, ASetIsOneLineOutAndOneLineInInUtf8) {
  const std::filesystem::path top = Top(GetParam());
  basket::testing::WriteBytes(top / "stores/Sample.DAT", SampleWithCremeFraiche());
  ASSERT_EQ(house_.Basketlist(top / "stores", {"check", "Sample"}).standardOutput, "Sample.DAT: sound, 49 items\n");
  house_.Commit(top, "Sample");
  GitHousehold::ExpectDone(house_.Basketlist(top / "stores", {"set", "Sample", "Milk", "4"}), "basketlist set");
  const e2e::PlainRun diff = house_.Git(top, {"diff"});
  EXPECT_EQ(diff.status.ShellStatus(), 0) << diff.standardError;
  EXPECT_EQ(ChangedLines(diff.standardOutput), (std::vector<std::string>{"-Milk, aisle 3", "+Milk, aisle 4"}))
      << diff.standardOutput;
  EXPECT_NE(diff.standardOutput.find("\n Cr\xC3\xA8me fra\xC3\xAE"
                                     "che, aisle 2\n"),
            std::string::npos)
      << diff.standardOutput;
  EXPECT_EQ(diff.standardOutput.find('\r'), std::string::npos) << diff.standardOutput;
}

// What a clone without the driver left: a text merge's conflict markers,
// committed. git log -p runs over it and shows them as they stand.
TEST_P(GitDiffTest, GitLogShowsAStoreHoldingConflictMarkers) {
  const std::filesystem::path top = Top(GetParam());
  basket::testing::WriteBytes(top / "stores/Shop.DAT", DataFileBytes(kShop));
  house_.Commit(top, "Shop");
  basket::testing::WriteBytes(top / "stores/Shop.DAT",
                              "3\r\n \r\nMilk           3\r\nBread          1\r\n<<<<<<< HEAD\r\nApricots       4\r\n"
                              "=======\r\nBasil          7\r\n>>>>>>> 2b7e1f0 (Basil)\r\n");
  house_.Commit(top, "Both, by hand");
  const e2e::PlainRun log = house_.Git(top, {"log", "-p"});
  EXPECT_EQ(log.status.ShellStatus(), 0) << log.standardError;
  EXPECT_EQ(ChangedLines(log.standardOutput),
            (std::vector<std::string>{"+count 3, 7 items", "+<<<<<<< HEAD", "+Apricots, aisle 4",
                                      "+=======", "+Basil, aisle 7", "+>>>>>>> 2b7e1f0 (Basil)", "+Milk, aisle 3",
                                      "+Bread, aisle 1", "+*.DAT -text merge=basketlist diff=basketlist"}))
      << log.standardOutput;
}

INSTANTIATE_TEST_SUITE_P(Clones, GitDiffTest, ::testing::Values(Machine::kA, Machine::kB),
                         [](const ::testing::TestParamInfo<Machine>& each) {
                           return each.param == Machine::kA ? "SetUpByTheCommand" : "SetUpByHand";
                         });

}  // namespace
}  // namespace basket::basketlist
