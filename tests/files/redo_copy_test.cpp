// The redo copy of a rewrite in place is applied only to the file it names,
// only where the file's bytes are what that rewrite can have left, and only
// from the user's own state folder; anything else is kept aside or left alone,
// and nothing is written from it.

#include "files/redo_copy.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "files/file_error.h"
#include "files/safe_read.h"
#include "files/state_folder.h"
#include "support/case_label.h"
#include "support/faulty_file_system.h"
#include "support/left_redo_copy.h"
#include "support/temp_directory.h"

namespace basket {
namespace {

using testing::FaultyFileSystem;
using testing::ReadBytes;
using testing::TempDirectory;
using testing::WriteBytes;

struct LeftCase {
  std::string label;
  std::string oldBytes;
  std::string newBytes;
  std::string current;
  bool couldBe;
  friend void PrintTo(const LeftCase& each, std::ostream* out) { *out << each.label; }
};

class CouldBeLeftTest : public ::testing::TestWithParam<LeftCase> {};

TEST_P(CouldBeLeftTest, TellsWhatARewriteCanHaveLeft) {
  const LeftCase& c = GetParam();
  EXPECT_EQ(CouldBeLeftByRewrite(c.current, c.oldBytes, c.newBytes), c.couldBe);
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    States, CouldBeLeftTest,
    ::testing::Values(LeftCase{"TheOldContent", "ABCDEF", "xyz", "ABCDEF", true},
                      LeftCase{"TheNewContent", "ABCDEF", "xyz", "xyz", true},
                      LeftCase{"APrefixOfTheNewOverTheOld", "ABCDEF", "xyz", "xyCDEF", true},
                      LeftCase{"AllTheNewOverTheOldBeforeTheCut", "ABCDEF", "xyz", "xyzDEF", true},
                      LeftCase{"BlocksOfTheNewInAnyOrderAfterACrash", "ABCDEF", "xyz", "AyCDEF", true},
                      LeftCase{"TheReservedSpacePastTheOldEnd", "ab", "wxyz", "ab\0\0"s, true},
                      LeftCase{"PartOfTheNewIntoTheReservedSpace", "ab", "wxyz", "wxy\0"s, true},
                      LeftCase{"AReservationCutShortPastTheOldEnd", "ab", "wxyz", "ab\0"s, true},
                      LeftCase{"AFinishCutShortInsideTheLongerNew", "ab", "wxyz", "wxy", true},
                      LeftCase{"ZerosWhereTheOldHadBytes", "abcd", "wxyz", "wx\0\0"s, false},
                      LeftCase{"LongerThanTheNew", "ab", "wxyz", "wxyz\0"s, false},
                      LeftCase{"ShorterThanTheOld", "abc", "wxyz", "ab", false},
                      LeftCase{"ByteOfNeither", "ABCDEF", "xyz", "xyQDEF", false},
                      LeftCase{"TheOldByteBeyondTheNewWhereTheNewIsLonger", "ab", "wxyz", "abQ\0"s, false},
                      LeftCase{"ALengthTheRewriteNeverHas", "ABCDEF", "xyz", "ABCD", false},
                      LeftCase{"AnEmptyFile", "ABCDEF", "xyz", "", false},
                      LeftCase{"AnotherProgramsList", "2\r\n \r\nA 1\r\n", "1\r\n \r\nB 2\r\n",
                               "1\r\n \r\nC 3\r\n", false}),
    testing::CaseLabel());

class RedoCopyTest : public ::testing::Test {
 protected:
  RedoCopyTest() { files.SetStateFolder(StateFolderPath()); }

  [[nodiscard]] std::filesystem::path StateFolderPath() const { return stateHome / "basketnavigator"; }
  [[nodiscard]] std::filesystem::path Store() const { return directory / "Corner.DAT"; }
  [[nodiscard]] struct stat StatusOf(const std::filesystem::path& path) const {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    return status;
  }
  // The copy a rewrite from the store's bytes now to `newBytes` writes first.
  void LeaveACopy(std::string_view newBytes) { testing::LeaveRedoCopy(files, Store(), ReadBytes(Store()), newBytes); }
  [[nodiscard]] std::vector<std::string> Copies() const { return TempDirectory::EntriesOf(StateFolderPath()); }

  TempDirectory directory;
  TempDirectory stateHome;
  FaultyFileSystem files;
};

TEST_F(RedoCopyTest, AFittingCopyIsFinishedAndRemovedByTheNextLoad) {
  WriteBytes(Store(), "the old list");
  LeaveACopy("the new list, longer");
  ASSERT_EQ(Copies().size(), 1u);
  const LockedRead read = ReadFileSafely(Store(), files);
  EXPECT_EQ(read.content.bytes, "the new list, longer");
  EXPECT_FALSE(read.keptRedoCopy.has_value());
  EXPECT_EQ(ReadBytes(Store()), "the new list, longer");
  EXPECT_TRUE(Copies().empty());
}

TEST_F(RedoCopyTest, ACopyIsPrivateAndNamesTheFile) {
  WriteBytes(Store(), "old");
  LeaveACopy("new");
  ASSERT_EQ(Copies().size(), 1u);
  const struct stat folder = StatusOf(StateFolderPath());
  const struct stat copy = StatusOf(StateFolderPath() / Copies()[0]);
  EXPECT_EQ(folder.st_mode & 07777, 0700u);
  EXPECT_EQ(copy.st_mode & 07777, 0600u);
  const std::string text = ReadBytes(StateFolderPath() / Copies()[0]);
  EXPECT_NE(text.find("inode " + std::to_string(StatusOf(Store()).st_ino) + "\n"), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with("oldnew")) << text;
}

// The copy's own heading and the born line taken out: a copy as the format
// before birth times wrote it.
std::string WithoutBirthTime(std::string text) {
  const std::string heading = "basketnavigator unfinished save 2\n";
  EXPECT_TRUE(text.starts_with(heading)) << text;
  text.replace(0, heading.size(), "basketnavigator redo copy 1\n");
  const std::size_t born = text.find("\nborn ");
  EXPECT_NE(born, std::string::npos) << text;
  text.erase(born + 1, text.find('\n', born + 1) - born);
  return text;
}

// A copy that holds no birth time, of either kind, is still the file's where
// the file's bytes fit it.
TEST_F(RedoCopyTest, ACopyWithoutABirthTimeIsFinishedWhereTheBytesFit) {
  for (const bool oldFormat : {false, true}) {
    SCOPED_TRACE(oldFormat ? "the format before birth times" : "a file system that keeps none");
    WriteBytes(Store(), "the old list");
    FaultyFileSystem noBirthTimes;
    noBirthTimes.SetStateFolder(StateFolderPath());
    noBirthTimes.HideBirthTimes();
    testing::LeaveRedoCopy(oldFormat ? static_cast<FileSystem&>(files) : noBirthTimes, Store(), "the old list",
                           "the new list");
    ASSERT_EQ(Copies().size(), 1u);
    const std::filesystem::path copy = StateFolderPath() / Copies()[0];
    const std::string text = ReadBytes(copy);
    if (oldFormat) {
      WriteBytes(copy, WithoutBirthTime(text));
    } else {
      EXPECT_NE(text.find("\nborn unknown\n"), std::string::npos) << text;
    }
    const LockedRead read = ReadFileSafely(Store(), files);
    EXPECT_EQ(read.content.bytes, "the new list");
    EXPECT_FALSE(read.keptRedoCopy.has_value());
    EXPECT_TRUE(Copies().empty());
  }
}

// A save killed before its reservation left its copy; the store was removed
// and a backup of it copied in as a new file, which the file system gave the
// freed inode. Its bytes are the old list the copy holds, but it is another
// file: the copy is kept aside, and the backup stays as it is.
TEST_F(RedoCopyTest, ABackupCopiedInAsANewFileAtTheSameInodeIsNotWrittenFromTheCopy) {
  WriteBytes(Store(), "the old list");
  struct statx born {};
  ASSERT_EQ(::statx(AT_FDCWD, Store().c_str(), 0, STATX_BTIME, &born), 0);
  if ((born.stx_mask & STATX_BTIME) == 0) GTEST_SKIP() << "the file system here keeps no birth times";
  LeaveACopy("the old list and a new item");
  const ino_t inode = StatusOf(Store()).st_ino;
  std::filesystem::remove(Store());
  bool reused = false;
  for (int attempt = 0; attempt < 64 && !reused; ++attempt) {
    // The misses stay, so that each attempt is offered another inode.
    const std::filesystem::path backup = directory / ("backup-" + std::to_string(attempt));
    WriteBytes(backup, "the old list");
    reused = StatusOf(backup).st_ino == inode;
    if (reused) std::filesystem::rename(backup, Store());
  }
  if (!reused) GTEST_SKIP() << "the file system gave the freed inode to none of 64 new files";
  const LockedRead read = ReadFileSafely(Store(), files);
  EXPECT_EQ(read.content.bytes, "the old list");
  EXPECT_EQ(ReadBytes(Store()), "the old list");
  ASSERT_TRUE(read.keptRedoCopy.has_value());
  EXPECT_EQ(Copies(), std::vector<std::string>{read.keptRedoCopy->filename().string()});
}

// The store's name leads to another file now (the one the copy was for still
// exists elsewhere): the copy is not this file's, and stays unused.
TEST_F(RedoCopyTest, ACopyForAnotherFileAtTheSamePathIsNotApplied) {
  WriteBytes(Store(), "old");
  LeaveACopy("new");
  std::filesystem::create_hard_link(Store(), directory / "kept-elsewhere");
  WriteBytes(directory / "replacement", "another list");
  std::filesystem::rename(directory / "replacement", Store());
  const LockedRead read = ReadFileSafely(Store(), files);
  EXPECT_EQ(read.content.bytes, "another list");
  EXPECT_FALSE(read.keptRedoCopy.has_value());
  EXPECT_EQ(ReadBytes(Store()), "another list");
  EXPECT_EQ(ReadBytes(directory / "kept-elsewhere"), "old");
  EXPECT_EQ(Copies().size(), 1u);
}

// The file was written since the rewrite was cut short: its bytes are no
// state the rewrite passes through, so the copy is kept aside and the user
// told where.
TEST_F(RedoCopyTest, AStaleCopyIsKeptAsideAndNothingIsWrittenFromIt) {
  WriteBytes(Store(), "old list");
  LeaveACopy("new list");
  {
    std::ofstream rewrite(Store(), std::ios::binary | std::ios::in | std::ios::out);
    rewrite << "changed!";  // the same file, written by someone else
  }
  const LockedRead read = ReadFileSafely(Store(), files);
  EXPECT_EQ(read.content.bytes, "changed!");
  EXPECT_EQ(ReadBytes(Store()), "changed!");
  ASSERT_TRUE(read.keptRedoCopy.has_value());
  EXPECT_EQ(read.keptRedoCopy->parent_path(), StateFolderPath());
  EXPECT_TRUE(read.keptRedoCopy->string().ends_with(".kept")) << *read.keptRedoCopy;
  EXPECT_EQ(Copies(), std::vector<std::string>{read.keptRedoCopy->filename().string()});
  // Kept aside, it is never applied again.
  EXPECT_FALSE(ReadFileSafely(Store(), files).keptRedoCopy.has_value());
  EXPECT_EQ(ReadBytes(Store()), "changed!");
}

TEST_F(RedoCopyTest, ACopyOthersMayReadOrWriteIsNotApplied) {
  WriteBytes(Store(), "old");
  LeaveACopy("new");
  ASSERT_EQ(::chmod((StateFolderPath() / Copies()[0]).c_str(), 0644), 0);
  EXPECT_EQ(ReadFileSafely(Store(), files).content.bytes, "old");
  EXPECT_EQ(ReadBytes(Store()), "old");
  EXPECT_EQ(Copies().size(), 1u) << "left as it is";
}

// A state folder the user does not own could hold copies anyone planted.
TEST_F(RedoCopyTest, ACopyInAStateFolderTheUserDoesNotOwnIsNotApplied) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving the folder to another user needs root";
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) GTEST_SKIP() << "no user nobody on this machine";
  WriteBytes(Store(), "old");
  LeaveACopy("new");
  ASSERT_EQ(::chown(StateFolderPath().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  EXPECT_EQ(ReadFileSafely(Store(), files).content.bytes, "old");
  EXPECT_EQ(ReadBytes(Store()), "old");
  EXPECT_EQ(Copies().size(), 1u);
  EXPECT_FALSE(OpenStateFolder(files, false).has_value());
}

// Others may read the state folder, but one that anyone else may write to
// could hold copies they planted, or lose the user's: its copies are not
// applied, and no rewrite puts one there.
struct FolderModeCase {
  std::string label;
  mode_t mode;
  bool theUsersOwn;
  friend void PrintTo(const FolderModeCase& each, std::ostream* out) { *out << each.label; }
};

class StateFolderModeTest : public RedoCopyTest, public ::testing::WithParamInterface<FolderModeCase> {};

TEST_P(StateFolderModeTest, OnlyAFolderNobodyElseMayWriteToIsUsed) {
  const FolderModeCase& c = GetParam();
  WriteBytes(Store(), "old");
  LeaveACopy("new");
  ASSERT_EQ(::chmod(StateFolderPath().c_str(), c.mode), 0);
  EXPECT_EQ(ReadFileSafely(Store(), files).content.bytes, c.theUsersOwn ? "new" : "old");
  EXPECT_EQ(Copies().size(), c.theUsersOwn ? 0u : 1u);
  if (c.theUsersOwn) {
    EXPECT_TRUE(OpenStateFolder(files, true).has_value());
    return;
  }
  try {
    (void)OpenStateFolder(files, true);
    ADD_FAILURE() << "taken for the user's own";
  } catch (const FileError& error) {
    EXPECT_EQ(error.Reason(), kStateFolderNotOwn);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, StateFolderModeTest,
                         ::testing::Values(FolderModeCase{"Private", 0700, true},
                                           FolderModeCase{"ReadableByTheGroup", 0750, true},
                                           FolderModeCase{"ReadableByAll", 0755, true},
                                           FolderModeCase{"WritableByTheGroup", 0770, false},
                                           FolderModeCase{"WritableByTheGroupOnly", 0720, false},
                                           FolderModeCase{"WritableByOthers", 0703, false},
                                           FolderModeCase{"WritableByAll", 0777, false}),
                         testing::CaseLabel());

TEST_F(RedoCopyTest, AStateFolderThatIsALinkIsNotTheUsersOwn) {
  std::filesystem::create_directory(stateHome / "elsewhere");
  std::filesystem::create_directory_symlink(stateHome / "elsewhere", StateFolderPath());
  EXPECT_FALSE(OpenStateFolder(files, false).has_value());
  try {
    (void)OpenStateFolder(files, true);
    FAIL() << "a link taken for the state folder";
  } catch (const FileError& error) {
    EXPECT_EQ(error.Reason(), kStateFolderNotOwn);
  }
}

TEST_F(RedoCopyTest, TheStateFolderAndTheFoldersAboveAreMadePrivate) {
  files.SetStateFolder(stateHome / "deep" / "state" / "basketnavigator");
  ASSERT_TRUE(OpenStateFolder(files, true).has_value());
  for (const auto& folder : {stateHome / "deep", stateHome / "deep" / "state", stateHome / "deep" / "state" / "basketnavigator"}) {
    EXPECT_EQ(StatusOf(folder).st_mode & 07777, 0700u) << folder;
  }
}

}  // namespace
}  // namespace basket
