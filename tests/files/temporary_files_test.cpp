// The temporary files of a save: names nobody can take ahead of it, each
// locked by its writer until it is renamed, and the leftovers of killed saves
// removed by the next save of the same file, never a file still being
// written.

#include "files/temporary_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "files/safe_replace.h"
#include "support/case_label.h"
#include "support/faulty_file_system.h"
#include "support/temp_directory.h"
#include "support/unprivileged_user.h"

namespace basket {
namespace {

using testing::FaultyFileSystem;
using testing::FileCall;
using testing::ReadBytes;
using testing::TempDirectory;
using testing::WriteBytes;

constexpr std::string_view kNewBytes = "0\r\n \r\n";

// The id of a process that has ended and been reaped: no process has it.
pid_t GoneProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

std::string TemporaryOf(std::string_view target, pid_t writer, std::string_view letters = "aB3dE9") {
  return "." + std::string(target) + "." + std::to_string(writer) + "." + std::string(letters);
}

class TemporaryFilesTest : public ::testing::Test {
 protected:
  void Save(FileSystem& files) {
    (void)ReplaceFileSafely(
        directory / "Corner.DAT", [](const std::optional<FileContent>&) { return std::string(kNewBytes); }, files,
        "SaveDataFile");
  }
  TempDirectory directory;
};

TEST_F(TemporaryFilesTest, NamesAreHiddenCarryTheProcessAndAreNeverTheSame) {
  const std::regex pattern("\\.Corner\\.DAT\\." + std::to_string(::getpid()) + "\\.[A-Za-z0-9]{6}");
  std::set<std::string> names;
  for (int i = 0; i < 200; ++i) {
    const std::string name = NewTemporaryName("Corner.DAT");
    EXPECT_TRUE(std::regex_match(name, pattern)) << name;
    names.insert(name);
  }
  EXPECT_EQ(names.size(), 200u);
}

TEST_F(TemporaryFilesTest, ASaveWritesThroughSuchAName) {
  FaultyFileSystem files;
  Save(files);
  ASSERT_EQ(files.Created().size(), 1u);
  const std::string name = files.Created()[0].filename().string();
  EXPECT_TRUE(name.starts_with(".Corner.DAT." + std::to_string(::getpid()) + ".")) << name;
  EXPECT_EQ(directory.Entries(), std::vector<std::string>{"Corner.DAT"});
}

TEST_F(TemporaryFilesTest, TheNextSaveRemovesWhatKilledSavesOfTheSameFileLeft) {
  const pid_t gone = GoneProcess();
  WriteBytes(directory / "Corner.DAT", "1\r\n \r\nOld            1\r\n");
  const std::vector<std::string> leftovers = {TemporaryOf("Corner.DAT", gone),
                                              TemporaryOf("Corner.DAT", gone, "zzzzzz"),
                                              // as the saves of earlier versions named theirs
                                              ".Corner.DAT.tmp-" + std::to_string(gone) + "-17"};
  const std::vector<std::string> kept = {
      TemporaryOf("Corner.DAT", ::getpid()),        // a save of this process
      TemporaryOf("Corner.DAT", 1),                  // a process that is alive
      TemporaryOf("Other.DAT", gone),                // another store's
      TemporaryOf("Corner.DAT", gone, "abc"),        // not the pattern
      TemporaryOf("Corner.DAT", gone, "abc-ef"),
      ".Corner.DAT.x" + std::to_string(gone) + ".aB3dE9",
      ".Corner.DAT.tmp-" + std::to_string(::getpid()) + "-1",
      ".Corner.DAT.tmp-" + std::to_string(gone) + "-",
      ".Corner.DAT.tmp-" + std::to_string(gone) + "-1x",
      "Corner.DAT." + std::to_string(gone) + ".aB3dE9",  // not hidden
  };
  for (const std::string& name : leftovers) WriteBytes(directory / name, "half a save");
  for (const std::string& name : kept) WriteBytes(directory / name, "someone's");
  // What is no plain file is never removed, whatever its name: a folder, a
  // link (to a file, or to nothing) and a named pipe.
  const std::string folderNamedLikeOne = TemporaryOf("Corner.DAT", gone, "Folder");
  std::filesystem::create_directory(directory / folderNamedLikeOne);
  const std::string linkNamedLikeOne = TemporaryOf("Corner.DAT", gone, "Linked");
  std::filesystem::create_symlink("Corner.DAT", directory / linkNamedLikeOne);
  const std::string danglingNamedLikeOne = TemporaryOf("Corner.DAT", gone, "Nowher");
  std::filesystem::create_symlink("nowhere", directory / danglingNamedLikeOne);
  const std::string pipeNamedLikeOne = TemporaryOf("Corner.DAT", gone, "Piped0");
  ASSERT_EQ(::mkfifo((directory / pipeNamedLikeOne).c_str(), 0600), 0);

  Save(DefaultFileSystem());
  std::vector<std::string> expected = kept;
  expected.insert(expected.end(), {folderNamedLikeOne, linkNamedLikeOne, danglingNamedLikeOne, pipeNamedLikeOne});
  expected.push_back("Corner.DAT");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(directory.Entries(), expected);
  EXPECT_EQ(ReadBytes(directory / "Corner.DAT"), kNewBytes);
}

// Run by an unprivileged user, whose signals may not reach another user's
// process: such a process is alive (kill says EPERM, not ESRCH), and the file
// it may be writing right now stays.
TEST_F(TemporaryFilesTest, ALeftoverOfAnotherUsersLiveProcessIsKept) {
  std::string whyNot;
  const std::optional<testing::UnprivilegedUser> user = testing::UnprivilegedUser::Find(whyNot);
  if (!user) GTEST_SKIP() << whyNot;
  if (!user->OthersCanBeMade()) GTEST_SKIP() << "another user's process needs the tests to run as root";
  ASSERT_EQ(::chown(directory.Path().c_str(), user->Uid(), user->Gid()), 0);
  // This process is root's: alive, and another user's to the saver.
  const std::string othersLeftover = TemporaryOf("Corner.DAT", ::getpid());
  const std::string goneLeftover = TemporaryOf("Corner.DAT", GoneProcess());
  const int saved = user->Run([&] {
    WriteBytes(directory / othersLeftover, "another user's save");
    WriteBytes(directory / goneLeftover, "half a save");
    WriteBytes(directory / "Corner.DAT", "1\r\n \r\nOld            1\r\n");
    Save(DefaultFileSystem());
    return ::kill(::getppid(), 0) != 0 && errno == EPERM ? 0 : 1;
  });
  ASSERT_EQ(saved, 0) << "the save ran as the other user, to whom this process answers EPERM";
  std::vector<std::string> expected = {othersLeftover, "Corner.DAT"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(directory.Entries(), expected);
}

// A writer whose process this one cannot see (in another PID namespace, on
// another machine) still holds its file's lock: the file stays. Once the lock
// is given up it goes with the next save.
TEST_F(TemporaryFilesTest, ALeftoverWhoseLockIsHeldIsKeptThoughItsProcessIsGone) {
  const pid_t gone = GoneProcess();
  const std::string beingWritten = TemporaryOf("Corner.DAT", gone);
  WriteBytes(directory / beingWritten, "a save under way");
  const int writer = ::open((directory / beingWritten).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(writer, LOCK_EX | LOCK_NB), 0);
  Save(DefaultFileSystem());
  EXPECT_EQ(ReadBytes(directory / beingWritten), "a save under way");

  ::close(writer);
  Save(DefaultFileSystem());
  EXPECT_EQ(directory.Entries(), std::vector<std::string>{"Corner.DAT"});
}

// From its creation to its rename, and no longer: the store it becomes is
// left unlocked.
TEST_F(TemporaryFilesTest, ASavesTemporaryFileIsLockedByItsWriterUntilItIsRenamed) {
  WriteBytes(directory / "Corner.DAT", "1\r\n \r\nOld            1\r\n");
  FaultyFileSystem files;
  std::optional<bool> lockedAtTheRename;
  files.Before(FileCall::kRename, 0, [&] {
    const int other = ::open((directory.Path() / files.Created().back()).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    lockedAtTheRename = ::flock(other, LOCK_EX | LOCK_NB) != 0;
    ::close(other);
  });
  Save(files);
  EXPECT_EQ(lockedAtTheRename, true);
  const int other = ::open((directory / "Corner.DAT").c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0) << "the new store is nobody's to hold";
  ::close(other);
}

// A removal of leftovers that found the file in the moment between its
// creation and its lock (its writer's process unseen) holds its lock, or has
// removed it already: the writer leaves it to that removal and takes a fresh
// name.
struct TakenCase {
  std::string label;
  bool removed;  // the removal done, else under way (its lock held)
  friend void PrintTo(const TakenCase& each, std::ostream* out) { *out << each.label; }
};

class TakenTemporaryTest : public TemporaryFilesTest, public ::testing::WithParamInterface<TakenCase> {};

TEST_P(TakenTemporaryTest, TheWriterTakesAFreshName) {
  FaultyFileSystem files;
  int removal = -1;
  // A new store: the first lock is the temporary file's own.
  files.Before(FileCall::kFlock, 0, [&] {
    const std::filesystem::path taken = directory.Path() / files.Created().back();
    removal = ::open(taken.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(removal, LOCK_EX | LOCK_NB), 0);
    if (GetParam().removed) std::filesystem::remove(taken);
  });
  Save(files);
  EXPECT_EQ(files.Created().size(), 2u);
  if (!GetParam().removed) {
    EXPECT_TRUE(std::filesystem::exists(directory.Path() / files.Created().front())) << "left to the removal under way";
    std::filesystem::remove(directory.Path() / files.Created().front());
  }
  ::close(removal);
  EXPECT_EQ(ReadBytes(directory / "Corner.DAT"), kNewBytes);
  EXPECT_EQ(directory.Entries(), std::vector<std::string>{"Corner.DAT"});
}

INSTANTIATE_TEST_SUITE_P(Removals, TakenTemporaryTest,
                         ::testing::Values(TakenCase{"UnderWay", false}, TakenCase{"Done", true}),
                         testing::CaseLabel());

TEST_F(TemporaryFilesTest, PlantedNamesDoNotBlockASave) {
  // The names the earlier saves took, one after another, for this process.
  for (int serial = 1; serial <= 200; ++serial) {
    WriteBytes(directory / (".Corner.DAT.tmp-" + std::to_string(::getpid()) + "-" + std::to_string(serial)), "");
  }
  Save(DefaultFileSystem());
  EXPECT_EQ(ReadBytes(directory / "Corner.DAT"), kNewBytes);
}

TEST_F(TemporaryFilesTest, ANameThatIsTakenIsPassedOverForAFreshOne) {
  FaultyFileSystem files;
  files.FailOn(FileCall::kOpenFile, EEXIST, 0, 10);  // a new store: the temporary file is the first open
  Save(files);
  EXPECT_EQ(ReadBytes(directory / "Corner.DAT"), kNewBytes);
  EXPECT_EQ(std::count(files.Calls().begin(), files.Calls().end(), FileCall::kOpenFile), 11);
}

}  // namespace
}  // namespace basket
