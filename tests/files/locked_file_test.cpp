// A store's file locked by its name: what the save and the load each lock,
// and how, while they work on it (never the folder); a file the user may no
// longer write read as it is; and a name that leads elsewhere once locked,
// followed for a bounded number of rounds.

#include "files/locked_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>

#include "files/redo_copy.h"
#include "files/safe_read.h"
#include "files/safe_replace.h"
#include "files/state_folder.h"
#include "support/case_label.h"
#include "support/faulty_file_system.h"
#include "support/left_redo_copy.h"
#include "support/temp_directory.h"
#include "support/unprivileged_user.h"

namespace basket {
namespace {

using testing::FaultyFileSystem;
using testing::FileCall;
using testing::ReadBytes;
using testing::TempDirectory;
using testing::WriteBytes;

const std::string kOld = "the old list";
const std::string kNew = "the new list";

enum class Held { kNone, kShared, kExclusive };
enum class Access { kNotOpen, kReadOnly, kReadWrite };

std::ostream& operator<<(std::ostream& out, Held held) {
  return out << (held == Held::kNone ? "no lock" : held == Held::kShared ? "shared" : "exclusive");
}
std::ostream& operator<<(std::ostream& out, Access access) {
  return out << (access == Access::kNotOpen ? "not open" : access == Access::kReadOnly ? "read-only" : "read-write");
}

// The lock that others hold on the file or folder, as another program finds
// it: an exclusive lock of its own refused, and a shared one too.
Held LockHeldOn(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_GE(fd, 0) << path;
  Held held = Held::kNone;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    held = ::flock(fd, LOCK_SH | LOCK_NB) == 0 ? Held::kShared : Held::kExclusive;
  }
  ::close(fd);
  return held;
}

// How this process has the file open, found among its descriptors.
Access AccessTo(const std::filesystem::path& path) {
  struct stat file {};
  if (::stat(path.c_str(), &file) != 0) return Access::kNotOpen;
  Access access = Access::kNotOpen;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    const int fd = std::stoi(entry.path().filename().string());
    struct stat open {};
    if (::fstat(fd, &open) != 0 || open.st_dev != file.st_dev || open.st_ino != file.st_ino) continue;
    access = (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY ? Access::kReadOnly : Access::kReadWrite;
  }
  return access;
}

// Public throughout: the cases' preparations reach into it.
class LockedFileTest : public ::testing::Test {
 public:
  LockedFileTest() { files.SetStateFolder(stateHome / "basketnavigator"); }

  [[nodiscard]] std::filesystem::path Store() const { return directory / "Corner.DAT"; }
  [[nodiscard]] std::filesystem::path StateFolderPath() const { return stateHome / "basketnavigator"; }
  // The copy a rewrite of the store to the new list writes before it begins,
  // left as a kill would leave it.
  void LeaveARedoCopy() { testing::LeaveRedoCopy(files, Store(), ReadBytes(Store()), kNew); }
  // The locks and the access while the caller works on the file.
  void Probe() {
    folderLock = LockHeldOn(directory.Path());
    fileLock = std::filesystem::exists(Store()) ? LockHeldOn(Store()) : Held::kNone;
    access = AccessTo(Store());
  }

  TempDirectory directory;
  TempDirectory stateHome;
  TempDirectory elsewhere;
  FaultyFileSystem files;
  Held folderLock = Held::kNone;
  Held fileLock = Held::kNone;
  Access access = Access::kNotOpen;
};

enum class Caller { kSave, kLoad };

struct LockCase {
  std::string label;
  Caller caller;
  std::function<void(LockedFileTest&)> prepare;
  Held folder;
  Held file;
  Access access;
  friend void PrintTo(const LockCase& each, std::ostream* out) { *out << each.label; }
};

class CallersLockTest : public LockedFileTest, public ::testing::WithParamInterface<LockCase> {};

// The save looks while it composes the new content, the load while it reads.
TEST_P(CallersLockTest, HoldsTheLocksAndTheAccessItChooses) {
  WriteBytes(Store(), kOld);
  GetParam().prepare(*this);
  if (GetParam().caller == Caller::kSave) {
    (void)ReplaceFileSafely(
        Store(),
        [this](const std::optional<FileContent>&) {
          Probe();
          return kNew;
        },
        files, "SaveDataFile");
  } else {
    files.Before(FileCall::kRead, 0, [this] { Probe(); });
    (void)ReadFileSafely(Store(), files);
  }
  EXPECT_EQ(folderLock, GetParam().folder) << "the folder's lock";
  EXPECT_EQ(fileLock, GetParam().file) << "the file's lock";
  EXPECT_EQ(access, GetParam().access);
}

// The folder is nobody's to lock: a program that may only read it never
// holds up a save.
INSTANTIATE_TEST_SUITE_P(
    Cases, CallersLockTest,
    ::testing::Values(
        LockCase{"SaveByRename", Caller::kSave, [](LockedFileTest&) {}, Held::kNone, Held::kExclusive,
                 Access::kReadWrite},
        // Nothing to lock: the name is taken by a rename that replaces nothing.
        LockCase{"SaveOfANewStore", Caller::kSave, [](LockedFileTest& test) { std::filesystem::remove(test.Store()); },
                 Held::kNone, Held::kNone, Access::kNotOpen},
        // A second link: rewritten in place.
        LockCase{"SaveInPlace", Caller::kSave,
                 [](LockedFileTest& test) {
                   std::filesystem::create_hard_link(test.Store(), test.elsewhere / "link.DAT");
                 },
                 Held::kNone, Held::kExclusive, Access::kReadWrite},
        // The folder opened as a path only, which cannot be locked; the
        // walk opens the folders from the root down to it first.
        LockCase{"SaveWhereTheFolderCannotBeRead", Caller::kSave,
                 [](LockedFileTest& test) {
                   const auto folders = std::distance(test.directory.Path().begin(), test.directory.Path().end());
                   test.files.FailOn(FileCall::kOpenDirectory, EACCES, static_cast<int>(folders) - 1);
                 },
                 Held::kNone, Held::kExclusive, Access::kReadWrite},
        LockCase{"Load", Caller::kLoad, [](LockedFileTest&) {}, Held::kNone, Held::kShared, Access::kReadOnly},
        LockCase{"LoadOfAFileARedoCopyWaitsFor", Caller::kLoad, [](LockedFileTest& test) { test.LeaveARedoCopy(); },
                 Held::kNone, Held::kExclusive, Access::kReadWrite},
        // The store's open, the load's first of a file.
        LockCase{"LoadOfSuchAFileTheUserMayNoLongerWrite", Caller::kLoad,
                 [](LockedFileTest& test) {
                   test.LeaveARedoCopy();
                   test.files.FailOn(FileCall::kOpenFile, EACCES);
                 },
                 Held::kNone, Held::kShared, Access::kReadOnly},
        LockCase{"LoadOfSuchAFileOnAFileSystemMadeReadOnly", Caller::kLoad,
                 [](LockedFileTest& test) {
                   test.LeaveARedoCopy();
                   test.files.FailOn(FileCall::kOpenFile, EROFS);
                 },
                 Held::kNone, Held::kShared, Access::kReadOnly}),
    testing::CaseLabel());

// Read as it is, the file keeps its old list and the copy waits for a load
// that may write it; any other failure of the open is the load's failure.
TEST_F(LockedFileTest, AFileTheUserMayNoLongerWriteIsReadAsItIsAndItsCopyWaits) {
  WriteBytes(Store(), kOld);
  LeaveARedoCopy();
  files.FailOn(FileCall::kOpenFile, EACCES);
  EXPECT_EQ(ReadFileSafely(Store(), files).content.bytes, kOld);
  EXPECT_EQ(ReadBytes(Store()), kOld);
  EXPECT_EQ(TempDirectory::EntriesOf(StateFolderPath()).size(), 1u);

  files.FailOn(FileCall::kOpenFile, EIO);
  try {
    (void)ReadFileSafely(Store(), files);
    FAIL() << "the load went on";
  } catch (const FileError& error) {
    EXPECT_EQ(error.Error(), EIO);
  }
  EXPECT_EQ(ReadFileSafely(Store(), files).content.bytes, kNew) << "once it may write, the rewrite is finished";
}

// The same under real permissions: the owner's own write-protected file, which
// only root could open for writing.
TEST_F(LockedFileTest, AWriteProtectedFileIsReadAsItIsByItsOwnerAndItsCopyWaits) {
  std::string whyNot;
  const std::optional<testing::UnprivilegedUser> user = testing::UnprivilegedUser::Find(whyNot);
  if (!user) GTEST_SKIP() << whyNot;
  if (user->OthersCanBeMade()) {
    ASSERT_EQ(::chown(directory.Path().c_str(), user->Uid(), user->Gid()), 0);
    ASSERT_EQ(::chown(stateHome.Path().c_str(), user->Uid(), user->Gid()), 0);
  }
  // 0 when all went as it should, else the number of the step that did not.
  const int outcome = user->Run([this] {
    WriteBytes(Store(), kOld);
    LeaveARedoCopy();
    if (::chmod(Store().c_str(), 0444) != 0) return 1;
    if (ReadFileSafely(Store(), files).content.bytes != kOld) return 2;
    if (TempDirectory::EntriesOf(StateFolderPath()).size() != 1) return 3;
    if (::chmod(Store().c_str(), 0644) != 0) return 4;
    return ReadFileSafely(Store(), files).content.bytes == kNew ? 0 : 5;
  });
  EXPECT_EQ(outcome, 0);
}

// Another program renames a list of its own over the store each time, just
// before the lock is taken, for as many locks as it is given.
class ChangingName : public FaultyFileSystem {
 public:
  ChangingName(std::filesystem::path store, int changes) : store_(std::move(store)), changesLeft_(changes) {}
  int Flock(int fd, int operation) override {
    if (changesLeft_ > 0) {
      --changesLeft_;
      const std::filesystem::path arriving = store_.parent_path() / "arriving";
      WriteBytes(arriving, "list " + std::to_string(++changes_));
      std::filesystem::rename(arriving, store_);
    }
    return FaultyFileSystem::Flock(fd, operation);
  }

 private:
  std::filesystem::path store_;
  int changesLeft_;
  int changes_ = 0;
};

TEST_F(LockedFileTest, ANameThatLedElsewhereIsFollowedForABoundedNumberOfRounds) {
  const PlanLock reader = [](const std::optional<struct stat>&) { return LockPlan{}; };
  WriteBytes(Store(), kOld);
  ChangingName thrice(Store(), 3);
  std::string seen;
  int works = 0;
  WithLockedFile(thrice, Store(), reader, [&](LockedFile& file) {
    ++works;
    seen = file.Read().bytes;
    return true;
  });
  EXPECT_EQ(works, 1) << "work only on a file the name still leads to";
  EXPECT_EQ(seen, "list 3");

  ChangingName always(Store(), 1000);
  works = 0;
  EXPECT_THROW(WithLockedFile(always, Store(), reader,
                              [&](LockedFile&) {
                                ++works;
                                return true;
                              }),
               FileBusy);
  EXPECT_EQ(works, 0);
}

// Work that finds its place taken is done again in the next round, on what
// the name leads to then, and no more often than the rounds allow.
TEST_F(LockedFileTest, WorkThatFoundItsPlaceTakenIsDoneAgainOnWhatTheNameLeadsTo) {
  const PlanLock newFile = [](const std::optional<struct stat>&) {
    return LockPlan{.file = LockKind::kExclusive, .mayBeNew = true};
  };
  std::vector<bool> found;
  WithLockedFile(files, Store(), newFile, [&](LockedFile& file) {
    found.push_back(file.Exists());
    if (file.Exists()) return true;
    WriteBytes(Store(), kOld);  // another program's file, made meanwhile
    return false;
  });
  EXPECT_EQ(found, (std::vector<bool>{false, true}));

  int works = 0;
  EXPECT_THROW(WithLockedFile(files, Store(), newFile,
                              [&](LockedFile&) {
                                ++works;
                                return false;
                              }),
               FileBusy);
  EXPECT_GT(works, 1);
  EXPECT_LT(works, 100);
}

TEST_F(LockedFileTest, NothingThereIsNoFileUnlessThePlanAllowsANewOne) {
  try {
    WithLockedFile(files, Store(), [](const std::optional<struct stat>&) { return LockPlan{}; },
                   [](LockedFile&) { return true; });
    FAIL() << "locked nothing";
  } catch (const FileError& error) {
    EXPECT_EQ(error.Error(), ENOENT);
  }
}

}  // namespace
}  // namespace basket
