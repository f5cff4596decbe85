// Saves under real permissions, as an unprivileged user: a save may do what a
// plain rewrite of the file may, no more (a write-protected file stays) and no
// less (a folder that takes no new file still saves, in place), and keeps what
// the file was.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "items/save_data_file.h"
#include "support/case_label.h"
#include "support/item_builders.h"
#include "support/temp_directory.h"
#include "support/unprivileged_user.h"

namespace basket {
namespace {

using testing::ReadBytes;
using testing::TempDirectory;
using testing::UnprivilegedUser;
using testing::WriteBytes;

const std::string kOldBytes = "1\r\n \r\nOld item       9\r\n";
const std::string kNewBytes = "1\r\n \r\nMilk           3\r\n";

enum class Owner { kUser, kRoot };

struct Entry {
  Owner owner;
  mode_t mode;
};

struct PermissionCase {
  std::string label;
  Entry folder;
  std::optional<Entry> file;  // none: a new store
  int code;                   // the save's run-time code, 0 when it saves
  // The file afterwards, when there is one.
  Owner ownerAfter = Owner::kUser;
  mode_t modeAfter = 0;
  bool sameFile = false;      // the old file itself, rewritten or left alone
  friend void PrintTo(const PermissionCase& each, std::ostream* out) { *out << each.label; }
};

class SavePermissionsTest : public ::testing::TestWithParam<PermissionCase> {
 protected:
  void SetUp() override {
    std::string whyNot;
    user_ = UnprivilegedUser::Find(whyNot);
    if (!user_) GTEST_SKIP() << whyNot;
    const PermissionCase& c = GetParam();
    const bool needsRoot = c.folder.owner == Owner::kRoot || (c.file && c.file->owner == Owner::kRoot);
    if (needsRoot && !user_->OthersCanBeMade()) GTEST_SKIP() << "files of another owner need the tests to run as root";
  }

  uid_t UidOf(Owner owner) const { return owner == Owner::kRoot ? 0 : user_->Uid(); }
  gid_t GidOf(Owner owner) const { return owner == Owner::kRoot ? 0 : user_->Gid(); }
  void Give(const std::filesystem::path& path, Entry entry) const {
    if (user_->OthersCanBeMade()) {
      ASSERT_EQ(::chown(path.c_str(), UidOf(entry.owner), GidOf(entry.owner)), 0);
    }
    ASSERT_EQ(::chmod(path.c_str(), entry.mode), 0);
  }

  std::optional<UnprivilegedUser> user_;
  TempDirectory scratch;
};

// The user saves a one-item list and reports the save's code. The user's
// state folder, for the redo copy of a rewrite in place, is in `stateHome`.
int SaveAsUser(const UnprivilegedUser& user, const std::filesystem::path& file, const std::filesystem::path& stateHome) {
  return user.Run([&file, &stateHome] {
    ::umask(022);
    ::setenv("XDG_STATE_HOME", stateHome.c_str(), 1);
    ItemList list;
    testing::FillList(list, {testing::Item("Milk", 3)});
    try {
      StoreFile store(StoreName("Corner"), file);
      SaveDataFile(store, list, 1, DefaultFileSystem());
      return 0;
    } catch (const RuntimeError& error) {
      return error.Code();
    }
  });
}

TEST_P(SavePermissionsTest, SavesAsAPlainRewriteWould) {
  const PermissionCase& c = GetParam();
  const std::filesystem::path folder = scratch / "stores";
  const std::filesystem::path file = folder / "Corner.DAT";
  std::filesystem::create_directory(folder);
  struct stat before {};
  if (c.file) {
    WriteBytes(file, kOldBytes);
    Give(file, *c.file);
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
  }
  Give(scratch.Path(), {Owner::kUser, 0755});
  Give(folder, c.folder);

  const std::filesystem::path stateHome = scratch / "state";
  std::filesystem::create_directory(stateHome);
  Give(stateHome, {Owner::kUser, 0700});
  EXPECT_EQ(SaveAsUser(*user_, file, stateHome), c.code);

  ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);  // for the checks and the clean-up
  std::vector<std::string> expected;
  if (c.file || c.code == 0) expected.push_back("Corner.DAT");
  if (std::filesystem::exists(stateHome / "basketnavigator")) {
    EXPECT_TRUE(TempDirectory::EntriesOf(stateHome / "basketnavigator").empty()) << "no redo copy left";
  }
  EXPECT_EQ(TempDirectory::EntriesOf(folder), expected) << "no temporary file left";
  if (expected.empty()) return;
  EXPECT_EQ(ReadBytes(file), c.code == 0 ? kNewBytes : kOldBytes);
  struct stat after {};
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 07777, c.modeAfter) << std::oct << after.st_mode;
  EXPECT_EQ(after.st_uid, UidOf(c.ownerAfter));
  if (c.file) {
    EXPECT_EQ(after.st_ino == before.st_ino, c.sameFile);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SavePermissionsTest,
    ::testing::Values(
        PermissionCase{"WriteProtectedFileInTheUsersOwnFolder", {Owner::kUser, 0755}, Entry{Owner::kUser, 0444},
                       kFileAccessDenied, Owner::kUser, 0444, true},
        PermissionCase{"AnotherUsersFileTheUserMayNotWrite", {Owner::kUser, 0755}, Entry{Owner::kRoot, 0644},
                       kFileAccessDenied, Owner::kRoot, 0644, true},
        PermissionCase{"FolderThatTakesNoNewFile", {Owner::kUser, 0555}, Entry{Owner::kUser, 0640}, 0, Owner::kUser,
                       0640, true},
        PermissionCase{"StickySharedFolder", {Owner::kRoot, 01777}, Entry{Owner::kRoot, 0666}, 0, Owner::kRoot, 0666,
                       true},
        // A new file could not be given back to its owner: the file itself is
        // rewritten, and stays the other user's.
        PermissionCase{"AnotherUsersFileTheUserMayWrite", {Owner::kUser, 0755}, Entry{Owner::kRoot, 0666}, 0,
                       Owner::kRoot, 0666, true},
        PermissionCase{"SetIdBitsAreDropped", {Owner::kUser, 0755}, Entry{Owner::kUser, 06755}, 0, Owner::kUser,
                       0755},
        PermissionCase{"NewStoreInAFolderThatTakesNoNewFile", {Owner::kUser, 0555}, std::nullopt, kFileAccessDenied},
        PermissionCase{"NewStoreInTheUsersOwnFolder", {Owner::kUser, 0755}, std::nullopt, 0, Owner::kUser,
                       0644}),
    testing::CaseLabel());

}  // namespace
}  // namespace basket
