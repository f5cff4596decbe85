// The locks between programs on one store: a save holds the file for its
// read, compare and write, a load a shared lock on it, and a lock on the
// folder holds up neither; a lock that stays taken ends the wait as "in use",
// never in a hang; without locks on the file system the save goes on; and a
// save that waited for a lock works on the file the name leads to once it has
// it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "files/file_lock.h"
#include "files/redo_copy.h"
#include "files/safe_read.h"
#include "files/safe_replace.h"
#include "files/state_folder.h"
#include "support/case_label.h"
#include "support/faulty_file_system.h"
#include "support/forked_child.h"
#include "support/left_redo_copy.h"
#include "support/temp_directory.h"

namespace basket {
namespace {

using testing::FaultyFileSystem;
using testing::FileCall;
using testing::ForkedChild;
using testing::ReadBytes;
using testing::TempDirectory;
using testing::WriteBytes;

const std::string kOld = "the old list";
const std::string kNew = "the new list";

// A lock another program holds: a descriptor of its own on the path.
class HeldLock {
 public:
  HeldLock(const std::filesystem::path& path, int operation) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    EXPECT_EQ(::flock(fd_, operation | LOCK_NB), 0) << path;
  }
  ~HeldLock() { ::close(fd_); }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

 private:
  int fd_;
};

// Does the work again for as long as another program holds the store (the
// InUse the work throws), as the user who answers the question "try again?".
template <typename InUse, typename Work>
void TryingAgainWhileInUse(const Work& work) {
  for (;;) {
    try {
      work();
      return;
    } catch (const InUse&) {
    }
  }
}

// Public throughout: the cases' preparations reach into it.
class StoreLockTest : public ::testing::Test {
 public:
  StoreLockTest() {
    WriteBytes(Store(), kOld);
    files.SetStateFolder(stateHome / "basketnavigator");
  }
  [[nodiscard]] std::filesystem::path Store() const { return directory / "Corner.DAT"; }
  ReplaceNotices Save(std::string bytes = kNew) {
    return ReplaceFileSafely(
        Store(), [bytes](const std::optional<FileContent>&) { return bytes; }, files, "SaveDataFile");
  }
  [[nodiscard]] long Pauses() const { return std::count(files.Calls().begin(), files.Calls().end(), FileCall::kPause); }

  TempDirectory directory;
  TempDirectory stateHome;
  FaultyFileSystem files;
};

struct HolderCase {
  std::string label;
  int operation;  // what the other program holds on the file
  friend void PrintTo(const HolderCase& each, std::ostream* out) { *out << each.label; }
};

class SaveAgainstAHolderTest : public StoreLockTest, public ::testing::WithParamInterface<HolderCase> {};

TEST_P(SaveAgainstAHolderTest, EndsAsInUseAfterTheBoundedWaitAndWritesNothing) {
  const HeldLock held(Store(), GetParam().operation);
  try {
    (void)Save();
    FAIL() << "the save went through a lock";
  } catch (const StoreInUse& error) {
    EXPECT_EQ(error.Code(), kFileInUse);
    EXPECT_EQ(error.Reason(), "The store is in use");
  }
  EXPECT_EQ(Pauses(), kLockPatience / kLockRetryPause) << "the whole wait, and no more";
  EXPECT_EQ(ReadBytes(Store()), kOld);
  EXPECT_EQ(directory.Entries(), std::vector<std::string>{"Corner.DAT"});
}

INSTANTIATE_TEST_SUITE_P(Holders, SaveAgainstAHolderTest,
                         ::testing::Values(HolderCase{"AnotherSave", LOCK_EX}, HolderCase{"AReader", LOCK_SH}),
                         testing::CaseLabel());

// Whoever may read the folder can lock it (`flock -s FOLDER sleep 60`, as
// another user): each way of saving goes through at once all the same.
struct FolderHolderCase {
  std::string label;
  int operation;  // what the other program holds on the folder
  std::function<void(StoreLockTest&)> prepare;
  friend void PrintTo(const FolderHolderCase& each, std::ostream* out) { *out << each.label; }
};

class SaveBesideAFolderHolderTest : public StoreLockTest, public ::testing::WithParamInterface<FolderHolderCase> {};

TEST_P(SaveBesideAFolderHolderTest, SavesWithoutWaiting) {
  GetParam().prepare(*this);
  const HeldLock held(directory.Path(), GetParam().operation);
  (void)Save();
  EXPECT_EQ(ReadBytes(Store()), kNew);
  EXPECT_EQ(Pauses(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Holders, SaveBesideAFolderHolderTest,
    ::testing::Values(
        FolderHolderCase{"AReaderByRename", LOCK_SH, [](StoreLockTest&) {}},
        FolderHolderCase{"AnExclusiveHolderByRename", LOCK_EX, [](StoreLockTest&) {}},
        FolderHolderCase{"AReaderOfANewStore", LOCK_SH,
                         [](StoreLockTest& test) { std::filesystem::remove(test.Store()); }},
        // A second link: rewritten in place.
        FolderHolderCase{"AReaderInPlace", LOCK_SH,
                         [](StoreLockTest& test) {
                           std::filesystem::create_hard_link(test.Store(), test.directory / "second");
                         }}),
    testing::CaseLabel());

TEST_F(StoreLockTest, ALoadWaitsForASaveOnlyAsLongAsTheBound) {
  const HeldLock held(Store(), LOCK_EX);
  EXPECT_THROW((void)ReadFileSafely(Store(), files), FileBusy);
  EXPECT_EQ(Pauses(), kLockPatience / kLockRetryPause);
}

TEST_F(StoreLockTest, LoadsShareTheirLock) {
  const HeldLock reader(Store(), LOCK_SH);
  EXPECT_EQ(ReadFileSafely(Store(), files).content.bytes, kOld);
  EXPECT_EQ(Pauses(), 0);
}

TEST_F(StoreLockTest, ALockLetGoDuringTheWaitIsTaken) {
  std::optional<HeldLock> held;
  held.emplace(Store(), LOCK_EX);
  files.Before(FileCall::kPause, 3, [&held] { held.reset(); });
  (void)Save();
  EXPECT_EQ(ReadBytes(Store()), kNew);
  EXPECT_EQ(Pauses(), 4);
}

// A load that finds a rewrite in place to finish writes the file, so it
// takes the lock a save takes: a reader of the file (another load) keeps it
// waiting, and nothing is written under that reader.
TEST_F(StoreLockTest, ALoadThatFinishesARewriteWaitsForAReader) {
  // The copy a rewrite writes first, left as a kill leaves it.
  testing::LeaveRedoCopy(files, Store(), kOld, kNew);
  {
    const HeldLock reader(Store(), LOCK_SH);
    EXPECT_THROW((void)ReadFileSafely(Store(), files), FileBusy);
    EXPECT_EQ(ReadBytes(Store()), kOld);
  }
  EXPECT_EQ(ReadFileSafely(Store(), files).content.bytes, kNew) << "finished once the reader let go";
}

// Two programs save one new store at once: nothing locks a name that has no
// file, so the second goes ahead while the first writes its temporary file,
// and must neither take that file for one a killed save left and remove it
// nor be written over unseen: the first's rename finds the second's file in
// its place, and the first is shown it in its next round.
TEST_F(StoreLockTest, ASaveOfANewStoreLeavesAnotherSavesTemporaryFileAlone) {
  std::filesystem::remove(Store());
  files.Before(FileCall::kFsyncFile, 0, [this] {
    FaultyFileSystem other;
    (void)ReplaceFileSafely(
        Store(), [](const std::optional<FileContent>&) { return std::string("the other list"); }, other,
        "SaveDataFile");
  });
  std::vector<std::string> shown;
  EXPECT_NO_THROW((void)ReplaceFileSafely(
      Store(),
      [&shown](const std::optional<FileContent>& current) {
        shown.push_back(current ? current->bytes : "no file");
        return kNew;
      },
      files, "SaveDataFile"));
  EXPECT_EQ(shown, (std::vector<std::string>{"no file", "the other list"}));
  EXPECT_EQ(ReadBytes(Store()), kNew);
  EXPECT_EQ(directory.Entries(), std::vector<std::string>{"Corner.DAT"});
}

// No locks on the file system (NFS emulates flock with locks that refuse a
// descriptor not open for writing, some have none at all): the save goes on.
TEST_F(StoreLockTest, WithoutLocksTheSaveGoesOn) {
  for (const int error : {ENOLCK, EBADF, EOPNOTSUPP}) {
    FaultyFileSystem unlocked;
    unlocked.FailOn(FileCall::kFlock, error, 0, 1000);
    (void)ReplaceFileSafely(
        Store(), [](const std::optional<FileContent>&) { return kNew; }, unlocked, "SaveDataFile");
    EXPECT_EQ(ReadBytes(Store()), kNew) << error;
    WriteBytes(Store(), kOld);
  }
}

// While the save waited for the file's lock, another program's save put a
// new file in its place: the save works on that one, and never on the file
// it first opened (kept here under another name).
TEST_F(StoreLockTest, ASaveThatWaitedWorksOnTheFileTheNameLeadsToNow) {
  std::filesystem::create_hard_link(Store(), directory / "first");  // two links: rewritten in place
  std::string seen;
  files.Before(FileCall::kFlock, 0, [this] {
    WriteBytes(directory / "arrived", "another program's list");
    std::filesystem::rename(directory / "arrived", Store());
  });
  (void)ReplaceFileSafely(
      Store(),
      [&seen](const std::optional<FileContent>& current) {
        seen = current ? current->bytes : "";
        return kNew;
      },
      files, "SaveDataFile");
  EXPECT_EQ(seen, "another program's list") << "what the save compared with";
  EXPECT_EQ(ReadBytes(Store()), kNew);
  EXPECT_EQ(ReadBytes(directory / "first"), kOld);
}

// A reader while another process rewrites the store in place, again and
// again: every load is one whole list or the other, never a part. Saves back
// to back can keep the reader from the lock for the whole wait, and the
// reader's loads the writer: each answers "try again", as a shopper would.
TEST_F(StoreLockTest, AReaderDuringRewritesInPlaceAlwaysLoadsAWholeList) {
  const std::string shortList(40, 'a');
  const std::string longList(4000, 'b');
  WriteBytes(Store(), shortList);
  std::filesystem::create_hard_link(Store(), directory / "second");
  ForkedChild writer([&] {
    FaultyFileSystem own;
    own.SetStateFolder(stateHome / "basketnavigator");
    own.PauseForReal();
    own.ShortenWritesTo(64);  // a rewrite that takes its time, to be looked at half done
    for (int i = 0; i < 200; ++i) {
      const std::string& bytes = i % 2 == 0 ? longList : shortList;
      TryingAgainWhileInUse<StoreInUse>([&] {
        (void)ReplaceFileSafely(
            Store(), [&bytes](const std::optional<FileContent>&) { return bytes; }, own, "SaveDataFile");
      });
    }
    return 0;
  });
  files.PauseForReal();
  // Loads for as long as the writer rewrites.
  int loads = 0;
  int parts = 0;
  while (!writer.Ended()) {
    std::string bytes;
    TryingAgainWhileInUse<FileBusy>([&] { bytes = ReadFileSafely(Store(), files).content.bytes; });
    ++loads;
    if (bytes != shortList && bytes != longList) ++parts;
  }
  EXPECT_EQ(writer.Wait(), 0) << "the writer's saves";
  EXPECT_GT(loads, 0);
  EXPECT_EQ(parts, 0) << "of " << loads << " loads";
}

}  // namespace
}  // namespace basket
