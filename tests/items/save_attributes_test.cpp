// What a store's file is besides its content survives a save, as an
// unprivileged user saves it: an access control list, another user's
// ownership of a group-writable store in a shared folder, a second hard link.
// And a link another user planted in a sticky shared folder redirects
// nothing: the save, the load and the new list's prompt refuse it, as they
// refuse a link that leads nowhere and a loop, and the target stays as it was.

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "base/runtime_error.h"
#include "items/opened_data_file.h"
#include "items/save_data_file.h"
#include "items/store_file.h"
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

std::string AccessControlListOf(const std::filesystem::path& path) {
  acl_t list = ::acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
  if (list == nullptr) return "none";
  char* text = ::acl_to_text(list, nullptr);
  std::string shown = text != nullptr ? text : "none";
  ::acl_free(text);
  ::acl_free(list);
  return shown;
}

bool SetAccessControlList(const std::filesystem::path& path, const char* text) {
  acl_t list = ::acl_from_text(text);
  if (list == nullptr) return false;
  const bool set = ::acl_set_file(path.c_str(), ACL_TYPE_ACCESS, list) == 0;
  ::acl_free(list);
  return set;
}

struct stat StatusOf(const std::filesystem::path& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status;
}

// The tests run as root and the saves as nobody: files of a third user
// (daemon) stand for another user's.
class SaveAttributesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string whyNot;
    user_ = UnprivilegedUser::Find(whyNot);
    if (!user_) GTEST_SKIP() << whyNot;
    if (!user_->OthersCanBeMade()) GTEST_SKIP() << "files of another owner need the tests to run as root";
    const passwd* daemon = ::getpwnam("daemon");
    if (daemon == nullptr) GTEST_SKIP() << "no user daemon to own another user's files";
    other_ = daemon->pw_uid;
    Give(scratch.Path(), user_->Uid(), 0755);
    std::filesystem::create_directory(stateHome_);
    Give(stateHome_, user_->Uid(), 0700);
  }

  void Give(const std::filesystem::path& path, uid_t owner, mode_t mode, bool link = false) const {
    ASSERT_EQ(::lchown(path.c_str(), owner, user_->Gid()), 0) << path;
    if (!link) {
      ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
    }
  }
  [[nodiscard]] std::filesystem::path Folder(const std::string& name, uid_t owner, mode_t mode) const {
    const std::filesystem::path folder = scratch / name;
    std::filesystem::create_directory(folder);
    Give(folder, owner, mode);
    return folder;
  }

  // Runs the step as the user, with the user's state folder; its exit code.
  int AsUser(const std::function<int()>& step) const {
    return user_->Run([&] {
      ::setenv("XDG_STATE_HOME", stateHome_.c_str(), 1);
      return step();
    });
  }
  // The user saves a one-item list over the store; the save's run-time code.
  int SaveAsUser(const std::filesystem::path& file) const {
    return AsUser([&file] {
      ItemList list;
      testing::FillList(list, {testing::Item("Milk", 3)});
      StoreFile store(StoreName("Corner"), file);
      try {
        SaveDataFile(store, list, 1, DefaultFileSystem());
        return 0;
      } catch (const RuntimeError& error) {
        return error.Code();
      }
    });
  }

  std::optional<UnprivilegedUser> user_;
  uid_t other_ = 0;
  TempDirectory scratch;
  std::filesystem::path stateHome_ = scratch / "state";
};

TEST_F(SaveAttributesTest, AStoresAccessControlListIsCarriedOver) {
  const std::filesystem::path file = Folder("own", user_->Uid(), 0755) / "Corner.DAT";
  WriteBytes(file, kOldBytes);
  Give(file, user_->Uid(), 0660);
  if (!SetAccessControlList(file, "user::rw-,user:60001:rw-,group::---,mask::rw-,other::---")) {
    GTEST_SKIP() << "this file system takes no access control list";
  }
  const std::string listBefore = AccessControlListOf(file);
  const struct stat before = StatusOf(file);

  EXPECT_EQ(SaveAsUser(file), 0);
  EXPECT_EQ(ReadBytes(file), kNewBytes);
  EXPECT_EQ(AccessControlListOf(file), listBefore);
  const struct stat after = StatusOf(file);
  EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777) << "the group's bits are the list's mask still";
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
}

// In a sticky shared folder, the user may write another user's group-writable
// store but give no new file to its owner: it is rewritten in place and stays
// its owner's, to write as before.
TEST_F(SaveAttributesTest, AnotherUsersGroupWritableStoreStaysItsOwners) {
  const std::filesystem::path file = Folder("shared", 0, 01777) / "Corner.DAT";
  WriteBytes(file, kOldBytes);
  Give(file, other_, 0664);
  const struct stat before = StatusOf(file);

  EXPECT_EQ(SaveAsUser(file), 0);
  EXPECT_EQ(ReadBytes(file), kNewBytes);
  const struct stat after = StatusOf(file);
  EXPECT_EQ(after.st_ino, before.st_ino) << "rewritten in place";
  EXPECT_EQ(after.st_uid, other_);
  EXPECT_EQ(after.st_gid, user_->Gid());
  EXPECT_EQ(after.st_mode & 07777, 0664u);
  EXPECT_TRUE(TempDirectory::EntriesOf(stateHome_ / "basketnavigator").empty()) << "no redo copy left";
}

TEST_F(SaveAttributesTest, AHardLinkedStoreStaysOneFile) {
  const std::filesystem::path folder = Folder("own", user_->Uid(), 0755);
  WriteBytes(folder / "Corner.DAT", kOldBytes);
  Give(folder / "Corner.DAT", user_->Uid(), 0640);
  std::filesystem::create_hard_link(folder / "Corner.DAT", folder / "Corner.link");

  EXPECT_EQ(SaveAsUser(folder / "Corner.DAT"), 0);
  EXPECT_EQ(ReadBytes(folder / "Corner.DAT"), kNewBytes);
  EXPECT_EQ(ReadBytes(folder / "Corner.link"), kNewBytes);
  const struct stat after = StatusOf(folder / "Corner.DAT");
  EXPECT_EQ(after.st_nlink, 2u);
  EXPECT_EQ(after.st_ino, StatusOf(folder / "Corner.link").st_ino);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(TempDirectory::EntriesOf(folder), (std::vector<std::string>{"Corner.DAT", "Corner.link"}));
}

// A link at the store's name that no save may follow: the save, the load and
// the new list's prompt refuse it; the user's file it points at is untouched.
struct RefusedLink {
  std::string label;
  bool planted;  // another user's, in a sticky shared folder; else the user's own
  std::string target;  // from the shared folder; "" for the user's notes
  int code;
  friend void PrintTo(const RefusedLink& each, std::ostream* out) { *out << each.label; }
};

class PlantedLinkTest : public SaveAttributesTest, public ::testing::WithParamInterface<RefusedLink> {};

TEST_P(PlantedLinkTest, IsRefusedAndTheTargetStaysAsItWas) {
  const RefusedLink& c = GetParam();
  const std::filesystem::path victim = Folder("victim", user_->Uid(), 0755);
  WriteBytes(victim / "notes.txt", "my notes");
  Give(victim / "notes.txt", user_->Uid(), 0644);
  const std::filesystem::path shared = Folder("shared", 0, 01777);
  std::filesystem::create_symlink(c.target.empty() ? victim / "notes.txt" : std::filesystem::path(c.target),
                                  shared / "Corner.DAT");
  Give(shared / "Corner.DAT", c.planted ? other_ : user_->Uid(), 0, true);

  EXPECT_EQ(SaveAsUser(shared / "Corner.DAT"), c.code);
  const std::filesystem::path sharedFolder = shared;
  EXPECT_EQ(AsUser([&sharedFolder] {
              const bool refused = !ResolveStoreFile("Corner", StoreFileUse::kCreating, sharedFolder).has_value();
              const std::optional<StoreFile> store = ResolveStoreFile("Corner", StoreFileUse::kReading, sharedFolder);
              const bool unread = !store || !TryOpenDataFile(*store, DefaultFileSystem()).has_value();
              return refused && unread ? 0 : 1;
            }),
            0)
      << "the new list's prompt and the load refuse it too";
  EXPECT_EQ(ReadBytes(victim / "notes.txt"), "my notes");
  EXPECT_EQ(TempDirectory::EntriesOf(victim), std::vector<std::string>{"notes.txt"});
  EXPECT_EQ(TempDirectory::EntriesOf(shared), std::vector<std::string>{"Corner.DAT"});
}

INSTANTIATE_TEST_SUITE_P(
    Links, PlantedLinkTest,
    ::testing::Values(RefusedLink{"PlantedInAStickySharedFolder", true, "", kFileAccessDenied},
                      RefusedLink{"LeadingNowhere", false, "nowhere.txt", kPathNotFound},
                      RefusedLink{"InALoop", false, "Corner.DAT", kPathNotFound}),
    testing::CaseLabel());

// The user's own link in the shared folder is followed, as the kernel's rule
// follows it.
TEST_F(SaveAttributesTest, TheUsersOwnLinkInASharedFolderIsFollowed) {
  const std::filesystem::path own = Folder("own", user_->Uid(), 0755);
  WriteBytes(own / "Corner.DAT", kOldBytes);
  Give(own / "Corner.DAT", user_->Uid(), 0644);
  const std::filesystem::path shared = Folder("shared", 0, 01777);
  std::filesystem::create_symlink(own / "Corner.DAT", shared / "Corner.DAT");
  Give(shared / "Corner.DAT", user_->Uid(), 0, true);
  EXPECT_EQ(SaveAsUser(shared / "Corner.DAT"), 0);
  EXPECT_EQ(ReadBytes(own / "Corner.DAT"), kNewBytes);
  EXPECT_TRUE(std::filesystem::is_symlink(shared / "Corner.DAT"));
}

}  // namespace
}  // namespace basket
