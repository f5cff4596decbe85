// A new store's file has no lock to take: its name is taken by a rename that
// replaces nothing, or, where the file system refuses such a rename, by a
// hard link. A save that finds another program's file there first composes
// again from that file, and never writes over it unseen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "files/safe_replace.h"
#include "support/case_label.h"
#include "support/faulty_file_system.h"
#include "support/temp_directory.h"

namespace basket {
namespace {

using testing::FaultyFileSystem;
using testing::FileCall;
using testing::ReadBytes;
using testing::TempDirectory;

const std::string kTheirs = "another program's new list";
const std::string kMine = "this save's list";

// What each round of a save was shown of the file.
using Shown = std::vector<std::optional<std::string>>;

class NewStoreNameTest : public ::testing::Test {
 public:
  [[nodiscard]] std::filesystem::path Store() const { return directory / "Corner.DAT"; }
  // A save that writes its own list over no file, and, over a file it is
  // shown, that file's list and its own.
  void SaveMine(FileSystem& files) {
    (void)ReplaceFileSafely(
        Store(),
        [this](const std::optional<FileContent>& current) {
          shown.push_back(current ? std::optional(current->bytes) : std::nullopt);
          return current ? current->bytes + " and " + kMine : kMine;
        },
        files, "SaveDataFile");
  }
  [[nodiscard]] long CallsOf(const FaultyFileSystem& files, FileCall call) const {
    return std::count(files.Calls().begin(), files.Calls().end(), call);
  }

  TempDirectory directory;
  Shown shown;
};

// How the file system takes a new name.
struct NamingCase {
  std::string label;
  std::function<void(FaultyFileSystem&)> prepare;
  long links;  // the hard links made
  friend void PrintTo(const NamingCase& each, std::ostream* out) { *out << each.label; }
};

const NamingCase kRenameReplacingNothing{"RenameReplacingNothing", [](FaultyFileSystem&) {}, 0};
const NamingCase kLinkWhereThatIsRefused{"LinkWhereThatIsRefused",
                                         [](FaultyFileSystem& files) { files.RefuseRenameWithoutReplace(); }, 1};

class NewStoreTest : public NewStoreNameTest, public ::testing::WithParamInterface<NamingCase> {};

TEST_P(NewStoreTest, TakesItsNameWithOneLinkAndNoTemporaryFileLeft) {
  FaultyFileSystem files;
  GetParam().prepare(files);
  SaveMine(files);
  EXPECT_EQ(ReadBytes(Store()), kMine);
  EXPECT_EQ(directory.Entries(), std::vector<std::string>{"Corner.DAT"});
  EXPECT_EQ(std::filesystem::hard_link_count(Store()), 1u);
  EXPECT_EQ(CallsOf(files, FileCall::kLink), GetParam().links);
  EXPECT_EQ(shown, (Shown{std::nullopt}));
}

// Where the file system has no hard links either, a plain rename is all
// that is left.
INSTANTIATE_TEST_SUITE_P(
    FileSystems, NewStoreTest,
    ::testing::Values(kRenameReplacingNothing, kLinkWhereThatIsRefused,
                      NamingCase{"PlainRenameWhereNeitherIsTaken",
                                 [](FaultyFileSystem& files) {
                                   files.RefuseRenameWithoutReplace();
                                   files.FailOn(FileCall::kLink, EPERM);
                                 },
                                 1}),
    testing::CaseLabel());

class TwoFirstSavesTest : public NewStoreNameTest, public ::testing::WithParamInterface<NamingCase> {};

// Another program's first save of the store puts its file in place just
// before this one's: this one is shown that file in its next round, and both
// lists reach the file.
TEST_P(TwoFirstSavesTest, TheLaterIsShownTheEarliersFileAndWritesOverNothingUnseen) {
  FaultyFileSystem files;
  GetParam().prepare(files);
  files.Before(FileCall::kRename, 0, [this] {
    FaultyFileSystem other;
    GetParam().prepare(other);
    (void)ReplaceFileSafely(
        Store(), [](const std::optional<FileContent>&) { return kTheirs; }, other, "SaveDataFile");
  });
  SaveMine(files);
  EXPECT_EQ(shown, (Shown{std::nullopt, kTheirs}));
  EXPECT_EQ(ReadBytes(Store()), kTheirs + " and " + kMine);
  EXPECT_EQ(directory.Entries(), std::vector<std::string>{"Corner.DAT"});
}

INSTANTIATE_TEST_SUITE_P(FileSystems, TwoFirstSavesTest,
                         ::testing::Values(kRenameReplacingNothing, kLinkWhereThatIsRefused), testing::CaseLabel());

}  // namespace
}  // namespace basket
