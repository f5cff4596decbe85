// basketlist git-setup in a clone of the household's repository: what it
// writes and says, that a second run changes nothing, that it writes nothing
// where it refuses, and that the path it writes into git's configuration
// works, or is refused, whatever the folder basketlist is in is named.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "basketlist/basketlist_run.h"
#include "basketlist/git_household.h"
#include "basketlist/text/shell_words.h"
#include "support/case_label.h"

namespace basket::basketlist {
namespace {

using testing::DataFileBytes;
using testing::GitHousehold;

// The -text keeps git from converting line ends in the stores; merge= and diff= name the sections
// merge.basketlist and diff.basketlist, so the line has effect only in a clone whose configuration
// defines them.
const std::string kAttributeLine = "*.DAT -text merge=basketlist diff=basketlist\n";

// Each test gets a new household with one clone, "c", so whatever a test writes into configuration
// or attributes does not reach the next.
class GitSetupTest : public ::testing::Test {
 protected:
  // git prints the value with a line end after it, which the expected texts therefore carry too.
  // For a key that is not set it prints nothing, so an empty result means unset; the exit status
  // is not looked at.
  [[nodiscard]] std::string Setting(const std::string& key) const {
    return house_.Git(clone_, {"config", "--get", key}).standardOutput;
  }
  // The "(none)" keeps a missing file apart from an empty one, so that creating an empty file
  // counts as a change as well.
  [[nodiscard]] std::string Bytes(const std::string& file) const {
    return std::filesystem::exists(clone_ / file) ? basket::testing::ReadBytes(clone_ / file) : "(none)";
  }
  // Everything the set-up could write: the clone's configuration, its
  // attributes and the user's own configuration.
  [[nodiscard]] std::vector<std::string> Written() const {
    // Taken before and after a run and compared whole, so a write to any of the three files shows.
    const std::string global = house_.GlobalConfiguration().string();
    return {Bytes(".git/config"), Bytes(".gitattributes"),
            std::filesystem::exists(global) ? basket::testing::ReadBytes(global) : "(none)"};
  }

  GitHousehold house_;
  // Must stay declared after house_: members are initialized in order of declaration, and this one
  // calls Clone on the household.
  std::filesystem::path clone_ = house_.Clone("c");
  // The expected commands are built from this path, with symbolic links and dots resolved, so
  // git-setup has to write the resolved path for the comparisons to hold.
  std::string program_ = std::filesystem::canonical(BASKETLIST_PATH).string();
};

TEST_F(GitSetupTest, SetsTheCloneUpAndSaysWhat) {
  // Run one folder below the top of the clone, which is why the output names the attributes file
  // as ../.gitattributes while the file itself is looked for at the top.
  const e2e::PlainRun run = house_.Basketlist(clone_ / "stores", {"git-setup"});
  EXPECT_EQ(run.status.ShellStatus(), 0) << run.standardError;
  const std::string command = ShellWord(program_);
  EXPECT_EQ(run.standardOutput,
            "Set in this clone's git configuration:\n"
            "  merge.basketlist.name = Basketnavigator stores, merged item by item\n"
            "  merge.basketlist.driver = " +
                command +
                " merge %O %A %B %P\n"
                "  diff.basketlist.textconv = " +
                command +
                " textconv\n"
                "Every other clone keeps its own: run basketlist git-setup in each.\n"
                "Added to ../.gitattributes: *.DAT -text merge=basketlist diff=basketlist\n"
                "Commit it, so that every clone has it.\n");
  EXPECT_EQ(run.standardError, "");
  EXPECT_EQ(Bytes(".gitattributes"), kAttributeLine);
  EXPECT_EQ(Setting("merge.basketlist.driver"), command + " merge %O %A %B %P\n");
  EXPECT_EQ(Setting("diff.basketlist.textconv"), command + " textconv\n");
  // Making the clone sets its user in the clone's own configuration only, so a global file found
  // here could come only from git-setup.
  EXPECT_FALSE(std::filesystem::exists(house_.GlobalConfiguration())) << "the user's own configuration written";
}

TEST_F(GitSetupTest, TheManualsAttributeLineIsTheOneItAdds) {
  // If the manual had no such line the loop would do nothing, Bytes would give "(none)", and the
  // check after it would fail, so the test cannot pass on an empty list.
  for (const std::string& line : testing::ManualLines("echo ")) {
    GitHousehold::ExpectDone(house_.Shell(clone_, line), line);
  }
  EXPECT_EQ(Bytes(".gitattributes"), kAttributeLine);
}

TEST_F(GitSetupTest, ASecondRunChangesNothing) {
  GitHousehold::ExpectDone(house_.Basketlist(clone_, {"git-setup"}), "the first git-setup");
  const std::vector<std::string> written = Written();
  // Equal bytes would not show a file rewritten with the same content; the time of its last write
  // does.
  const auto attributesWritten = std::filesystem::last_write_time(clone_ / ".gitattributes");
  const e2e::PlainRun again = house_.Basketlist(clone_ / "stores", {"git-setup"});
  EXPECT_EQ(again.status.ShellStatus(), 0) << again.standardError;
  EXPECT_EQ(again.standardOutput, "Nothing changed: this clone is set up already.\n");
  EXPECT_EQ(Written(), written);
  EXPECT_EQ(std::filesystem::last_write_time(clone_ / ".gitattributes"), attributesWritten);
}

// The attributes come with the repository; the clone's configuration does not.
TEST_F(GitSetupTest, AttributesThereAlreadyGetNoSecondLine) {
  // Here the line ends in \r\n, unlike the one git-setup writes, and must still be recognized as
  // the same line.
  basket::testing::WriteBytes(clone_ / ".gitattributes",
                              "*.txt text\r\n*.DAT -text merge=basketlist diff=basketlist\r\n");
  const e2e::PlainRun run = house_.Basketlist(clone_, {"git-setup"});
  EXPECT_EQ(run.status.ShellStatus(), 0) << run.standardError;
  EXPECT_EQ(run.standardOutput.find(".gitattributes"), std::string::npos) << run.standardOutput;
  EXPECT_EQ(Bytes(".gitattributes"), "*.txt text\r\n*.DAT -text merge=basketlist diff=basketlist\r\n");
  // Finding the attributes in place must not end the set-up early: the driver still has to be
  // configured.
  EXPECT_NE(Setting("merge.basketlist.driver"), "");
}

TEST_F(GitSetupTest, TheLineGoesOnALineOfItsOwnAfterTheOthers) {
  // The file has no final line end. Appending the line as it stands would give "*.txt text*.DAT
  // -text ...", which spoils both rules, so a line end has to go in first.
  basket::testing::WriteBytes(clone_ / ".gitattributes", "*.txt text");
  GitHousehold::ExpectDone(house_.Basketlist(clone_, {"git-setup"}), "git-setup");
  EXPECT_EQ(Bytes(".gitattributes"), "*.txt text\n" + kAttributeLine);
}

struct RefusalCase {
  std::string label;
  // Makes the place, and gives the folder git-setup runs in.
  std::function<std::filesystem::path(GitHousehold&, const std::filesystem::path& clone)> prepare;
  // "basketlist: git-setup: " ... "; nothing was changed", GLOBAL standing
  // for the user's own configuration file.
  std::string reason;
  // Makes GoogleTest print the label; without it a failing case would be shown as the raw bytes of
  // the struct.
  friend void PrintTo(const RefusalCase& each, std::ostream* os) { *os << each.label; }
};

// GitSetupTest is already a ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in Test a second time.
class GitSetupRefusalTest : public GitSetupTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(GitSetupRefusalTest, WritesNothing) {
  // Comes before the snapshot, since preparing a case may itself write configuration, which must
  // not be taken for git-setup's doing.
  const std::filesystem::path where = GetParam().prepare(house_, clone_);
  const std::vector<std::string> written = Written();
  const e2e::PlainRun run = house_.Basketlist(where, {"git-setup"});
  EXPECT_EQ(run.status.ShellStatus(), 2);
  EXPECT_EQ(run.standardOutput, "");
  std::string reason = GetParam().reason;
  // The path of the user's configuration lies in a scratch folder and is known only at run time,
  // so the table holds the word GLOBAL, whose 6 characters are replaced here. Cases without it
  // keep their reason unchanged.
  if (const std::size_t global = reason.find("GLOBAL"); global != std::string::npos) {
    reason.replace(global, 6, house_.GlobalConfiguration().string());
  }
  EXPECT_EQ(run.standardError, "basketlist: git-setup: " + reason + "; nothing was changed\n");
  EXPECT_EQ(Written(), written);
  // Written looks only at the top of the clone, while some cases run in another folder, such as
  // the bare repository; this covers that folder as well.
  EXPECT_FALSE(std::filesystem::exists(where / ".gitattributes"));
}

// Makes one setting with git and returns the clone as the folder to run in, so a case that needs
// only a setting fits in one line.
std::filesystem::path Configured(GitHousehold& house, const std::filesystem::path& clone,
                                 const std::vector<std::string>& words) {
  GitHousehold::ExpectDone(house.Git(clone, words), "git config");
  return clone;
}

INSTANTIATE_TEST_SUITE_P(
    Places, GitSetupRefusalTest,
    ::testing::Values(
        RefusalCase{"OutsideAWorkTree",
                    [](GitHousehold& house, const std::filesystem::path&) {
                      // The reason quotes git's own message word for word, which holds because the
                      // household runs its processes with LC_ALL=C.
                      std::filesystem::create_directory(house.Scratch() / "plain");
                      return house.Scratch() / "plain";
                    },
                    "not in a git work tree (fatal: not a git repository (or any of the parent directories): .git)"},
        RefusalCase{"InTheClonesOwnFolder",
                    [](GitHousehold&, const std::filesystem::path& clone) { return clone / ".git"; },
                    "not in a git work tree, but in a repository's own folder"},
        RefusalCase{"InTheBareRepository",
                    [](GitHousehold& house, const std::filesystem::path&) { return house.Scratch() / "shared.git"; },
                    "not in a git work tree, but in a repository's own folder"},
        RefusalCase{"AForeignDriver",
                    [](GitHousehold& house, const std::filesystem::path& clone) {
                      return Configured(house, clone, {"config", "merge.basketlist.driver", "cat %A"});
                    },
                    "merge.basketlist.driver is set already, to \"cat %A\" (file:.git/config), and not as git-setup "
                    "sets it (git config --remove-section merge.basketlist clears it)"},
        RefusalCase{"ASettingOfTheDriversThatItNeverSets",
                    [](GitHousehold& house, const std::filesystem::path& clone) {
                      // A setting that git knows for merge drivers. It clashes with no value
                      // git-setup writes, yet a foreign key in the section is enough for a
                      // refusal.
                      return Configured(house, clone, {"config", "merge.basketlist.recursive", "binary"});
                    },
                    "merge.basketlist.recursive is set already, to \"binary\" (file:.git/config), and not as "
                    "git-setup sets it (git config --remove-section merge.basketlist clears it)"},
        RefusalCase{"AForeignTextconvInTheUsersOwnConfiguration",
                    [](GitHousehold& house, const std::filesystem::path& clone) {
                      // With --global this goes to the household's own file in the scratch folder.
                      // It shows that a value from outside the clone's configuration is refused
                      // too, and that the message names the file it came from.
                      return Configured(house, clone, {"config", "--global", "diff.basketlist.textconv", "od -c"});
                    },
                    "diff.basketlist.textconv is set already, to \"od -c\" (file:GLOBAL), and not as git-setup sets "
                    "it (git config --remove-section diff.basketlist clears it)"},
        // The manual's lines name the basketlist on the PATH, not this one.
        RefusalCase{"TheManualsLinesTypedAlready",
                    [](GitHousehold& house, const std::filesystem::path& clone) {
                      // The longer prefix picks the driver's line alone, so the refusal is about
                      // that key and not another the manual also sets.
                      for (const std::string& line : testing::ManualLines("git config merge.basketlist.driver")) {
                        GitHousehold::ExpectDone(house.Shell(clone, line), line);
                      }
                      return clone;
                    },
                    "merge.basketlist.driver is set already, to \"basketlist merge %O %A %B %P\" (file:.git/config), "
                    "and not as git-setup sets it (git config --remove-section merge.basketlist clears it)"}),
    basket::testing::CaseLabel());

// basketlist copied into a folder of the name, as it might be installed.
std::filesystem::path Installed(const std::filesystem::path& folder) {
  // The folder must be new to the household: copy_file without an option throws when the target
  // exists.
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(BASKETLIST_PATH, folder / "basketlist");
  return folder / "basketlist";
}

// Blanks, both quotes, a backslash, a semicolon, a hash, and a % that git
// would take for the start of a file's place: git runs the driver and the
// textconv through the shell, and puts file names in the driver's command.
TEST_F(GitSetupTest, APathWithBlanksQuotesAndAPercentWorksThroughGit) {
  // Unless the percent sign is escaped, git would put the name of a temporary file in place of %A
  // and the shell would find no such program. Quotes, backslash, semicolon and hash also have a
  // meaning in git's configuration file, so the path has to survive that as well as the shell.
  const std::filesystem::path program = Installed(house_.Scratch() / "tools 100%A 'q' \"dq\" back\\slash;#x");
  // Started by its own path, not through Basketlist, so that the odd path is the one written into
  // the configuration. The later add and set use the build's program, as they only edit the store.
  GitHousehold::ExpectDone(house_.Run(program, {"git-setup"}, clone_), "git-setup from the odd folder");
  basket::testing::WriteBytes(clone_ / "stores/Shop.DAT", DataFileBytes({{"Milk", 3}, {"Bread", 1}}));
  house_.Commit(clone_, "Shop");
  GitHousehold::ExpectDone(house_.Git(clone_, {"checkout", "--quiet", "-b", "other"}), "git checkout -b");
  GitHousehold::ExpectDone(house_.Basketlist(clone_ / "stores", {"add", "Shop", "Apricots", "4"}), "add");
  house_.Commit(clone_, "Apricots");
  GitHousehold::ExpectDone(house_.Git(clone_, {"checkout", "--quiet", "main"}), "git checkout");
  GitHousehold::ExpectDone(house_.Basketlist(clone_ / "stores", {"set", "Shop", "Milk", "4"}), "set");
  house_.Commit(clone_, "Milk");
  // Both branches changed Shop.DAT since they parted, so git can neither fast-forward nor take one
  // side whole and has to call the driver. From Milk 3 and Bread 1, one side adds Apricots 4 and
  // the other moves Milk to 4; the result must hold both.
  GitHousehold::ExpectDone(house_.Git(clone_, {"merge", "--quiet", "--no-edit", "other"}), "git merge");
  EXPECT_EQ(basket::testing::ReadBytes(clone_ / "stores/Shop.DAT"),
            DataFileBytes({{"Milk", 4}, {"Bread", 1}, {"Apricots", 4}}));
  // HEAD is the merge, and HEAD~1 its first parent, the commit that moved Milk. Lines such as
  // "-Milk, aisle 3" appear only if git ran the textconv from the odd path.
  const e2e::PlainRun show = house_.Git(clone_, {"show", "--format=", "HEAD~1"});
  EXPECT_NE(show.standardOutput.find("\n-Milk, aisle 3\n+Milk, aisle 4\n"), std::string::npos)
      << show.standardOutput << show.standardError;
}

TEST_F(GitSetupTest, APathWithAControlCharacterIsRefused) {
  const std::filesystem::path program = Installed(house_.Scratch() / "new\nline");
  const std::vector<std::string> written = Written();
  const e2e::PlainRun run = house_.Run(program, {"git-setup"}, clone_);
  EXPECT_EQ(run.status.ShellStatus(), 2);
  // The message puts other bytes where the path has its line end, so the report stays on one line.
  EXPECT_EQ(run.standardError, "basketlist: git-setup: this basketlist's path, " + house_.Scratch().string() +
                                   "/new\xE2\x97\x99line/basketlist, holds a control character, which a command in "
                                   "git's configuration cannot be trusted to carry: install it in a folder whose path "
                                   "has none; nothing was changed\n");
  EXPECT_EQ(Written(), written);
}

}  // namespace
}  // namespace basket::basketlist
