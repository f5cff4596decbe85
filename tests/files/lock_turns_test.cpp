// Turns at a store's lock: a waiter tells its caller before it waits, with
// what flock() tells of the holder, and marks the file for as long as it
// waits; a holder done with a marked file gives the lock up and keeps from
// the store until the waiters have it, or for the whole turn where it put a
// new file in the store's place.

#include "files/lock_turns.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "files/file_lock.h"
#include "files/safe_read.h"
#include "files/safe_replace.h"
#include "support/case_label.h"
#include "support/faulty_file_system.h"
#include "support/temp_directory.h"

namespace basket {
namespace {

using testing::FaultyFileSystem;
using testing::FileCall;
using testing::TempDirectory;
using testing::WriteBytes;

const std::string kOld = "the old list";
const std::string kNew = "the new list";

// Another program's descriptor of the store, as it was when opened.
class OtherProgram {
 public:
  explicit OtherProgram(const std::filesystem::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    EXPECT_GE(fd_, 0) << path;
  }
  ~OtherProgram() {
    mark_.reset();
    ::close(fd_);
  }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;

  void Lock(int operation) { EXPECT_EQ(::flock(fd_, operation | LOCK_NB), 0); }
  void MarkAsWaiting() { mark_.emplace(DefaultFileSystem(), fd_); }
  void StopWaiting() { mark_.reset(); }
  // Whether nobody holds the file's lock: an exclusive one of its own taken
  // (and given up again).
  [[nodiscard]] bool FindsTheLockFree() const {
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) return false;
    ::flock(fd_, LOCK_UN);
    return true;
  }
  // Whether a waiter other than this program has marked the file.
  [[nodiscard]] bool SeesAWaiter() const { return OthersWait(DefaultFileSystem(), fd_); }

 private:
  int fd_;
  std::optional<WaitingMark> mark_;
};

enum class Caller { kSave, kLoad };

class LockTurnsTest : public ::testing::Test {
 public:
  LockTurnsTest() {
    WriteBytes(Store(), kOld);
    files.SetStateFolder(stateHome / "basketnavigator");
  }
  [[nodiscard]] std::filesystem::path Store() const { return directory / "Corner.DAT"; }
  // The caller's work on the store; false where the lock stayed taken.
  bool Run(Caller caller, const LockWaitNotice& waiting = {}) {
    try {
      if (caller == Caller::kSave) {
        (void)ReplaceFileSafely(
            Store(), [](const std::optional<FileContent>&) { return kNew; }, files, "SaveDataFile", waiting);
      } else {
        (void)ReadFileSafely(Store(), files, waiting);
      }
      return true;
    } catch (const StoreInUse&) {
      return false;
    } catch (const FileBusy&) {
      return false;
    }
  }
  [[nodiscard]] long Pauses() const { return std::count(files.Calls().begin(), files.Calls().end(), FileCall::kPause); }

  TempDirectory directory;
  TempDirectory stateHome;
  FaultyFileSystem files;
};

struct WaitCase {
  std::string label;
  Caller caller;
  std::optional<int> held;  // what another program holds on the file
  std::optional<LockHolder> told;
  friend void PrintTo(const WaitCase& each, std::ostream* out) { *out << each.label; }
};

class WaitTest : public LockTurnsTest, public ::testing::WithParamInterface<WaitCase> {};

// Told once, before the first pause; the mark is there while the caller
// waits, and gone with the wait.
TEST_P(WaitTest, TellsTheCallerWhoHoldsTheLockAndMarksTheFileWhileItWaits) {
  OtherProgram other(Store());
  if (GetParam().held) other.Lock(*GetParam().held);
  std::vector<LockHolder> told;
  long pausesWhenTold = -1;
  bool markedMeanwhile = false;
  files.Before(FileCall::kPause, 5, [&] { markedMeanwhile = other.SeesAWaiter(); });
  const bool went = Run(GetParam().caller, [&](LockHolder holder) {
    told.push_back(holder);
    pausesWhenTold = Pauses();
  });
  EXPECT_EQ(went, !GetParam().held);
  EXPECT_FALSE(other.SeesAWaiter()) << "the mark went with the wait";
  if (!GetParam().told) {
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(Pauses(), 0) << "no wait, and no turn given";
    return;
  }
  EXPECT_EQ(told, std::vector<LockHolder>{*GetParam().told});
  EXPECT_EQ(pausesWhenTold, 0) << "told before the wait";
  EXPECT_TRUE(markedMeanwhile);
}

INSTANTIATE_TEST_SUITE_P(
    Holders, WaitTest,
    ::testing::Values(WaitCase{"SaveBehindAReader", Caller::kSave, LOCK_SH, LockHolder::kReaders},
                      WaitCase{"SaveBehindASave", Caller::kSave, LOCK_EX, LockHolder::kExclusive},
                      WaitCase{"LoadBehindASave", Caller::kLoad, LOCK_EX, LockHolder::kExclusive},
                      WaitCase{"SaveOfAFreeStore", Caller::kSave, std::nullopt, std::nullopt},
                      WaitCase{"LoadOfAFreeStore", Caller::kLoad, std::nullopt, std::nullopt}),
    testing::CaseLabel());

struct TurnCase {
  std::string label;
  Caller caller;
  std::function<void(LockTurnsTest&)> prepare;
  bool whole;  // the whole turn: the holder put a new file in the store's place
  friend void PrintTo(const TurnCase& each, std::ostream* out) { *out << each.label; }
};

class TurnTest : public LockTurnsTest, public ::testing::WithParamInterface<TurnCase> {};

// The waiter here has marked the file the caller is about to lock, and takes
// the lock at the turn's third look.
TEST_P(TurnTest, AHolderDoneWithAMarkedFileKeepsFromTheStoreWithTheLockGivenUp) {
  GetParam().prepare(*this);
  OtherProgram waiter(Store());
  waiter.MarkAsWaiting();
  bool freeAtTheTurn = false;
  // At the first pause, and then before the third.
  files.Before(FileCall::kPause, 0, [&] {
    freeAtTheTurn = waiter.FindsTheLockFree();
    files.Before(FileCall::kPause, 1, [&] { waiter.StopWaiting(); });
  });
  ASSERT_TRUE(Run(GetParam().caller));
  EXPECT_TRUE(freeAtTheTurn) << "the lock given up before the turn";
  EXPECT_EQ(Pauses(), GetParam().whole ? kWaitersTurn / kTurnLook : 3);
}

INSTANTIATE_TEST_SUITE_P(
    Holders, TurnTest,
    ::testing::Values(TurnCase{"Load", Caller::kLoad, [](LockTurnsTest&) {}, false},
                      TurnCase{"SaveInPlace", Caller::kSave,
                               [](LockTurnsTest& test) {
                                 std::filesystem::create_hard_link(test.Store(), test.directory / "second");
                               },
                               false},
                      TurnCase{"SaveByRename", Caller::kSave, [](LockTurnsTest&) {}, true}),
    testing::CaseLabel());

}  // namespace
}  // namespace basket
