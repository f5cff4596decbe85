// basketlist under a file size limit, as a user without privileges meets it
// in bash (`ulimit -f 1`: 1024 bytes there, where dash counts blocks of 512):
// a save that passes the limit fails with the system's reason, on either way
// of saving, and leaves the store whole with nothing of the save's behind.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "basketlist/basketlist_run.h"
#include "support/case_label.h"
#include "support/temp_directory.h"
#include "support/unprivileged_user.h"

namespace basket::basketlist {
namespace {

using basket::testing::TempDirectory;
using basket::testing::UnprivilegedUser;

struct SaveWay {
  std::string label;
  mode_t folderMode;  // a folder that takes no new file is rewritten in place
  bool inPlace;       // and then its redo copy goes to the state folder
  friend void PrintTo(const SaveWay& way, std::ostream* os) { *os << way.label; }
};

// 56 items of one-digit aisles: 1015 bytes, which fits under 1024; with one
// more item of 18 bytes the new list does not.
std::string StoreJustUnderTheLimit() {
  std::vector<std::pair<std::string, int>> items;
  for (int i = 0; i < 56; ++i) items.emplace_back("Item " + std::to_string(i), i % 9 + 1);
  return testing::DataFileBytes(items);
}

// Every file under the folder, however deep: a redo copy, whole or half
// written, shows here.
std::vector<std::string> FilesUnder(const std::filesystem::path& folder) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_directory()) files.push_back(entry.path().lexically_relative(folder).string());
  }
  return files;
}

class FileSizeLimitTest : public ::testing::TestWithParam<SaveWay> {
 protected:
  void SetUp() override {
    std::string whyNot;
    user_ = UnprivilegedUser::Find(whyNot);
    if (!user_) GTEST_SKIP() << whyNot;
  }
  // So that the scratch folder can be removed by a user without privileges too.
  void TearDown() override { ::chmod(stores.c_str(), 0755); }

  void GiveToUser(const std::filesystem::path& path, mode_t mode) const {
    if (user_->OthersCanBeMade()) {
      ASSERT_EQ(::chown(path.c_str(), user_->Uid(), user_->Gid()), 0);
    }
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
  }

  // `basketlist add Store 'Oat milk' 3` in the store folder, as the user, from
  // bash under `ulimit -f 1`, with the user's home in `home`; its exit status,
  // and what it said on standard error.
  std::pair<int, std::string> AddUnderTheLimit() const {
    // A copy the user can reach: the build's own may lie in a folder of
    // root's that nobody else may enter (a checkout made with mktemp -d).
    const std::filesystem::path program = scratch / "basketlist";
    std::filesystem::copy_file(BASKETLIST_PATH, program);
    ::chmod(program.c_str(), 0755);
    int errors[2];
    if (::pipe(errors) != 0) return {-1, "no pipe"};
    const int status = user_->Run([&] {
      ::dup2(errors[1], STDERR_FILENO);
      ::close(errors[0]);
      ::close(errors[1]);
      ::setenv("HOME", home.c_str(), 1);
      ::unsetenv("XDG_STATE_HOME");
      if (::chdir(stores.c_str()) != 0) return 127;
      ::execl("/bin/bash", "bash", "-c", "ulimit -f 1 && exec \"$0\" add Store 'Oat milk' 3", program.c_str(),
              nullptr);
      return 127;
    });
    ::close(errors[1]);
    std::string said;
    char chunk[256];
    for (ssize_t got = 0; (got = ::read(errors[0], chunk, sizeof chunk)) > 0;) {
      said.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(errors[0]);
    return {status, said};
  }

  std::optional<UnprivilegedUser> user_;
  TempDirectory scratch;
  const std::filesystem::path stores = scratch / "stores";
  const std::filesystem::path home = scratch / "home";
};

TEST_P(FileSizeLimitTest, TheSaveFailsWithTheReasonAndLeavesTheStoreWholeAndNothingBehind) {
  std::filesystem::create_directory(stores);
  std::filesystem::create_directory(home);
  const std::string before = StoreJustUnderTheLimit();
  ASSERT_LE(before.size(), 1024U);
  basket::testing::WriteBytes(stores / "Store.DAT", before);
  GiveToUser(scratch.Path(), 0755);
  GiveToUser(home, 0755);
  GiveToUser(stores / "Store.DAT", 0644);
  GiveToUser(stores, GetParam().folderMode);

  const auto [status, said] = AddUnderTheLimit();

  EXPECT_EQ(status, 2);
  EXPECT_EQ(said, "basketlist: Store.DAT: cannot be written: File too large (run-time error 101)\n");
  EXPECT_EQ(basket::testing::ReadBytes(stores / "Store.DAT"), before);
  EXPECT_EQ(TempDirectory::EntriesOf(stores), std::vector<std::string>{"Store.DAT"}) << "a temporary file is left";
  EXPECT_EQ(FilesUnder(home), std::vector<std::string>{}) << "a redo copy is left";
  EXPECT_EQ(std::filesystem::is_directory(home / ".local/state/basketnavigator"), GetParam().inPlace)
      << "the save went the other way";
}

INSTANTIATE_TEST_SUITE_P(SaveWays, FileSizeLimitTest,
                         ::testing::Values(SaveWay{"TemporaryFileAndRename", 0755, false},
                                           SaveWay{"RewriteInPlace", 0555, true}),
                         basket::testing::CaseLabel());

}  // namespace
}  // namespace basket::basketlist
