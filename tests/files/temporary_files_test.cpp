// The temporary files of a save: names nobody can take ahead of it, and the
// leftovers of killed saves removed by the next save of the same file.

#include "files/temporary_files.h"

#include <gtest/gtest.h>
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
  const std::string folderNamedLikeOne = TemporaryOf("Corner.DAT", gone, "Folder");
  std::filesystem::create_directory(directory / folderNamedLikeOne);

  Save(DefaultFileSystem());
  std::vector<std::string> expected = kept;
  expected.push_back(folderNamedLikeOne);
  expected.push_back("Corner.DAT");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(directory.Entries(), expected);
  EXPECT_EQ(ReadBytes(directory / "Corner.DAT"), kNewBytes);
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
