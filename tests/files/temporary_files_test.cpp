// The temporary files of a save: names nobody can take ahead of it, and the
// leftovers of killed saves removed by the next save of the same file.

#include "files/temporary_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "files/safe_replace.h"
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
