// A rewrite in place cut short after its redo copy was written, then finished
// by a load that is itself cut short, at every step of the finish: a full
// disk or a size limit part-way (the reservation emulated, as the C library
// does it, by writing zeros), a failing disk at the cut or the sync, a kill
// before any call. That load gives the new list, or refuses the file with its
// reason and keeps the copy; the file is never given as torn, and the next
// load, with room again, gives the new list and removes the copy.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "files/redo_copy.h"
#include "files/safe_read.h"
#include "support/case_label.h"
#include "support/faulty_file_system.h"
#include "support/left_redo_copy.h"
#include "support/temp_directory.h"

namespace basket {
namespace {

using testing::FaultyFileSystem;
using testing::FileCall;
using testing::ReadBytes;
using testing::TempDirectory;
using testing::WriteBytes;

// Lines of a store's list, each telling its place, so that no two stretches
// of the old and the new list look alike.
std::string ListOf(std::string_view item, int count) {
  std::string bytes = std::to_string(count) + "\r\n \r\n";
  for (int i = 1; i <= count; ++i) {
    bytes += std::string(item) + " " + std::to_string(i) + "     " + std::to_string(i % 9 + 1) + "\r\n";
  }
  return bytes;
}

struct RewriteCase {
  std::string label;
  std::string oldBytes;
  std::string newBytes;
  friend void PrintTo(const RewriteCase& each, std::ostream* out) { *out << each.label; }
};

// Writes reach the file in pieces of this size, so that a cut falls inside
// the content.
constexpr std::size_t kWritePiece = 512;

class FinishCutShortTest : public ::testing::TestWithParam<RewriteCase> {
 protected:
  FinishCutShortTest() { roomy.SetStateFolder(StateFolderPath()); }

  [[nodiscard]] std::filesystem::path Store() const { return directory / "Corner.DAT"; }
  [[nodiscard]] std::filesystem::path StateFolderPath() const { return stateHome / "basketnavigator"; }
  [[nodiscard]] std::size_t Copies() const { return TempDirectory::EntriesOf(StateFolderPath()).size(); }
  [[nodiscard]] const std::string& OldBytes() const { return GetParam().oldBytes; }
  [[nodiscard]] const std::string& NewBytes() const { return GetParam().newBytes; }

  // A save killed between writing its copy and reserving the space: the
  // file is the old list, and the copy waits.
  void LeaveRewriteCutShort() {
    WriteBytes(Store(), OldBytes());
    testing::LeaveRedoCopy(roomy, Store(), OldBytes(), NewBytes());
  }
  // The file system of a load that meets the cut.
  void PrepareCut(FaultyFileSystem& cut) const {
    cut.SetStateFolder(StateFolderPath());
    cut.EmulateReservation();
    cut.ShortenWritesTo(kWritePiece);
  }
  // The load that met the cut gave the new list, or refused the file with the
  // reason; true for a refusal.
  bool ExpectNewListOrRefusal(FaultyFileSystem& cut, std::string_view reason) {
    try {
      EXPECT_EQ(ReadFileSafely(Store(), cut).content.bytes, NewBytes());
      return false;
    } catch (const RewriteNotFinished& refused) {
      EXPECT_EQ(refused.Reason(), reason);
      EXPECT_TRUE(CouldBeLeftByRewrite(ReadBytes(Store()), OldBytes(), NewBytes())) << "a state no finish leaves";
      EXPECT_EQ(Copies(), 1u) << "the copy waits for the next load";
      return true;
    }
  }
  void ExpectFinishedByTheNextLoad() {
    const LockedRead read = ReadFileSafely(Store(), roomy);
    EXPECT_EQ(read.content.bytes, NewBytes());
    EXPECT_FALSE(read.keptRedoCopy.has_value()) << *read.keptRedoCopy;
    EXPECT_EQ(ReadBytes(Store()), NewBytes());
    EXPECT_EQ(Copies(), 0u);
  }

  TempDirectory directory;
  TempDirectory stateHome;
  FaultyFileSystem roomy;
};

struct SpaceCut {
  int error;
  const char* reason;
};

TEST_P(FinishCutShortTest, AFullDiskOrASizeLimitPartWayLeavesTheNewListOrARefusal) {
  const std::size_t mostWritten = std::max(OldBytes().size(), NewBytes().size()) + NewBytes().size();
  for (const SpaceCut space :
       {SpaceCut{ENOSPC, "Half saved: disk full"}, SpaceCut{EFBIG, "Half saved: file size limit"}}) {
    int refusals = 0;
    // A stride that falls at another place of each write piece every time.
    for (std::size_t budget = 0; budget <= mostWritten; budget += 293) {
      SCOPED_TRACE(std::string(space.reason) + " after " + std::to_string(budget) + " bytes");
      LeaveRewriteCutShort();
      FaultyFileSystem cut;
      PrepareCut(cut);
      cut.FailWritesAfter(budget, space.error);
      refusals += ExpectNewListOrRefusal(cut, space.reason) ? 1 : 0;
      ExpectFinishedByTheNextLoad();
    }
    EXPECT_GT(refusals, 0) << space.reason << ": no load met the cut";
  }
}

struct StepFailure {
  FileCall call;
  int error;
  const char* reason;
};

TEST_P(FinishCutShortTest, AFailingReservationCutOrSyncLeavesARefusal) {
  for (const StepFailure step : {StepFailure{FileCall::kFallocate, ENOSPC, "Half saved: disk full"},
                                 StepFailure{FileCall::kFallocate, EDQUOT, "Half saved: disk quota full"},
                                 StepFailure{FileCall::kFtruncate, EIO, "Half saved: disk error"},
                                 StepFailure{FileCall::kFsyncFile, EIO, "Half saved: disk error"}}) {
    SCOPED_TRACE(step.reason);
    LeaveRewriteCutShort();
    FaultyFileSystem cut;
    PrepareCut(cut);
    cut.FailOn(step.call, step.error);
    EXPECT_TRUE(ExpectNewListOrRefusal(cut, step.reason));
    ExpectFinishedByTheNextLoad();
  }
}

// The load runs in a child that ends, as a kill would end it, just before
// the n-th call of a kind; the next load, in this process, must finish.
TEST_P(FinishCutShortTest, AKillBeforeAnyCallOfTheFinishLeavesWhatTheNextLoadFinishes) {
  constexpr int kKilled = 9;
  constexpr int kNeverReached = 0;
  constexpr int kLoadFailed = 1;
  for (const FileCall call : {FileCall::kFallocate, FileCall::kWrite, FileCall::kFtruncate, FileCall::kFsyncFile}) {
    int kills = 0;
    for (int passes = 0;; ++passes) {
      SCOPED_TRACE("killed before call " + std::to_string(passes) + " of kind " +
                   std::to_string(static_cast<int>(call)));
      LeaveRewriteCutShort();
      const pid_t child = ::fork();
      if (child == 0) {
        FaultyFileSystem cut;
        PrepareCut(cut);
        cut.Before(call, passes, [] { ::_exit(kKilled); });
        try {
          (void)ReadFileSafely(Store(), cut);
        } catch (...) {
          ::_exit(kLoadFailed);
        }
        ::_exit(kNeverReached);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status));
      ASSERT_NE(WEXITSTATUS(status), kLoadFailed);
      ExpectFinishedByTheNextLoad();
      if (WEXITSTATUS(status) == kNeverReached) break;
      ++kills;
    }
    EXPECT_GT(kills, 0) << "no kill before a call of kind " << static_cast<int>(call);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rewrites, FinishCutShortTest,
    ::testing::Values(RewriteCase{"ToALongerList", ListOf("Old item", 12), ListOf("New thing", 90)},
                      RewriteCase{"ToAShorterList", ListOf("Old item", 90), ListOf("New thing", 12)}),
    testing::CaseLabel());

}  // namespace
}  // namespace basket
