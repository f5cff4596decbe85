#include "items/save_data_file.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/ending_signal.h"
#include "base/runtime_error.h"
#include "files/safe_replace.h"
#include "items/load_data_file.h"
#include "items/name_forms.h"
#include "support/case_label.h"
#include "support/faulty_file_system.h"
#include "support/forked_child.h"
#include "support/item_builders.h"
#include "support/left_redo_copy.h"
#include "support/temp_directory.h"

namespace basket {
namespace {

using testing::Entries;
using testing::FaultyFileSystem;
using testing::FileCall;
using testing::ForkedChild;
using testing::FillList;
using testing::Item;
using testing::ReadBytes;
using testing::TempDirectory;
using testing::WriteBytes;

// Each item line is the name padded with spaces to 15 characters, then the amount: "Old item" is 8
// characters, so 7 spaces follow before the 9. The whole is 24 bytes, shorter than kNewBytes.
const std::string kOldBytes = "1\r\n \r\nOld item       9\r\n";
// What FillNewItems saved with a count of 2 must give, 43 bytes: 3 for the count line, 3 for the
// line with one space, 18 for Milk and 19 for Bread, whose amount has a sign.
const std::string kNewBytes = "2\r\n \r\nMilk           3\r\nBread          -5\r\n";

// Shared by the plain tests and, through inheritance, by the parameterized suites below.
// GoogleTest builds a new fixture for each test, so folders and list start afresh.
class SaveDataFileTest : public ::testing::Test {
 protected:
  // A store as a save of its own sees it: knowing nothing of the file, it
  // replaces whatever the file holds.
  StoreFile& Store() {
    // emplace destroys the previous StoreFile and builds a new one, so a second call forgets
    // whatever the first store learned, and a reference kept from an earlier call is no longer
    // valid.
    store_.emplace(StoreName("Corner"), directory / "Corner.DAT");
    return *store_;
  }
  // Goes with a count of 2 in the save; together they produce kNewBytes. Calling it again refills
  // the list after a save has padded the names.
  void FillNewItems() { FillList(list, {Item("Milk", 3), Item("Bread", -5)}); }
  // Runs a save that must fail, and gives its run-time code.
  int FailingSaveCode(FileSystem& files) {
    // Only RuntimeError is caught, so an exception of an unrelated type ends the test as a failure
    // instead of passing for a save error.
    try {
      SaveDataFile(Store(), list, 2, files);
    } catch (const RuntimeError& error) {
      // The error must name the operation the user asked for, whichever inner step failed.
      EXPECT_EQ(error.Location(), "SaveDataFile");
      return error.Code();
    }
    // FAIL() cannot be used here because it returns without a value, and this method returns int.
    // The 0 that follows also makes the caller's comparison with an error code fail.
    ADD_FAILURE() << "the save did not fail";
    return 0;
  }

  // A file system whose user has a state folder for redo copies, out of the
  // store's folder.
  void GiveStateFolder(FaultyFileSystem& files) const { files.SetStateFolder(stateHome / "basketnavigator"); }
  [[nodiscard]] std::vector<std::string> RedoCopies() const {
    // The state folder is only a path until something creates it, so a missing folder counts as no
    // copies rather than as an error from listing it.
    if (!std::filesystem::exists(stateHome / "basketnavigator")) return {};
    return TempDirectory::EntriesOf(stateHome / "basketnavigator");
  }

  TempDirectory directory;
  // Kept apart from directory, so that directory.Entries() shows leftovers beside the store and
  // RedoCopies() shows waiting copies, without one hiding the other.
  TempDirectory stateHome;
  ItemList list;

 private:
  std::optional<StoreFile> store_;
};

// The save changes the caller's list as well as the file: "Milk" comes back with 11 spaces after
// it. Three items with a count of 2 show that the count, not the filled part of the list, sets the
// limit.
TEST_F(SaveDataFileTest, WritesTheBytesAndPadsTheNamesInPlace) {
  FillList(list, {Item("Milk", 3), Item("Bread", -5), Item("Not saved", 1)});
  SaveDataFile(Store(), list, 2, DefaultFileSystem());
  EXPECT_EQ(ReadBytes(directory / "Corner.DAT"), kNewBytes);
  EXPECT_EQ(list[1].Name.str(), "Milk           ");
  EXPECT_EQ(list[2].Name.str(), "Bread          ");
  EXPECT_EQ(list[3].Name.str(), "Not saved");  // beyond the count: untouched
  EXPECT_EQ(directory.Entries(), std::vector<std::string>{"Corner.DAT"});
}

TEST_F(SaveDataFileTest, AnEmptyListIsSixBytes) {
  SaveDataFile(Store(), list, 0, DefaultFileSystem());
  // The digit 0 and a line end, then one space and a line end, spelled in hex to pin each byte. A
  // count of 0 is therefore a valid save, not an error.
  EXPECT_EQ(ReadBytes(directory / "Corner.DAT"), std::string("\x30\x0D\x0A\x20\x0D\x0A", 6));
}

TEST_F(SaveDataFileTest, EveryNameIsFifteenCharactersAfterASave) {
  // The lengths cover the edges of padding: empty, one character, blanks only, and two names that
  // already have 15 characters, one of them ending in typed spaces.
  FillList(list, {Item("", 0), Item("a", 1), Item("Green  beans   ", 2), Item("Chocolate chips", 3),
                  Item("   ", 4)});
  SaveDataFile(Store(), list, 5, DefaultFileSystem());
  // The list is counted from 1, so item i of the save is list[i].
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(list[i].Name.size(), static_cast<std::size_t>(NameLength)) << i;
}

TEST_F(SaveDataFileTest, ReplacesAnExistingFileWhole) {
  // The old file is far longer than the 43 new bytes, so any tail left from it would show in the
  // comparison.
  WriteBytes(directory / "Corner.DAT", std::string(5000, 'x'));
  FillNewItems();
  SaveDataFile(Store(), list, 2, DefaultFileSystem());
  EXPECT_EQ(ReadBytes(directory / "Corner.DAT"), kNewBytes);
}

TEST_F(SaveDataFileTest, LoadAndSaveRoundTrip) {
  const std::vector<ItemRec> typed = {Item("Green  beans", 6), Item("Chocolate chips", -7), Item("Soap   ", 0),
                                      Item(" Salt", 32767), Item("Yeast", -32768)};
  FillList(list, typed);
  SaveDataFile(Store(), list, static_cast<int>(typed.size()), DefaultFileSystem());
  const std::string saved = ReadBytes(directory / "Corner.DAT");

  ItemList loaded;
  int count = -1;
  std::optional<OpenedDataFile> file = TryOpenDataFile(Store(), DefaultFileSystem());
  ASSERT_TRUE(file.has_value());
  LoadDataFile(std::move(*file), loaded, count);
  ASSERT_EQ(count, static_cast<int>(typed.size()));
  EXPECT_EQ(Entries(loaded, count), Entries(list, count));  // the padded names, as saved
  for (int i = 1; i <= count; ++i) {
    ItemName trimmed = loaded[i].Name;
    TrimName(trimmed);
    ItemName typedTrimmed = typed[static_cast<std::size_t>(i - 1)].Name;
    TrimName(typedTrimmed);
    EXPECT_EQ(trimmed, typedTrimmed) << i;
  }

  SaveDataFile(Store(), loaded, count, DefaultFileSystem());
  EXPECT_EQ(ReadBytes(directory / "Corner.DAT"), saved);
}

TEST_F(SaveDataFileTest, KeepsThePermissionBitsButNeverTheSetIdBits) {
  struct Mode {
    mode_t before;
    mode_t after;
  };
  // The sticky bit in 01644 is kept, while 04000 and 02000 are dropped: 06775 becomes 0775. The
  // ordinary permission bits pass through unchanged in every case.
  for (const Mode mode : {Mode{0600, 0600}, Mode{0640, 0640}, Mode{0604, 0604}, Mode{0755, 0755},
                          Mode{01644, 01644}, Mode{04755, 0755}, Mode{02755, 0755}, Mode{06775, 0775}}) {
    WriteBytes(directory / "Corner.DAT", kOldBytes);
    // The mode is set after the bytes are written, because writing to a file may itself clear its
    // set-id bits and the case would then test nothing.
    ASSERT_EQ(::chmod((directory / "Corner.DAT").c_str(), mode.before), 0);
    FillNewItems();
    SaveDataFile(Store(), list, 2, DefaultFileSystem());
    struct stat status {};
    ASSERT_EQ(::stat((directory / "Corner.DAT").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, mode.after) << std::oct << mode.before;
    EXPECT_EQ(ReadBytes(directory / "Corner.DAT"), kNewBytes);
  }
}

TEST_F(SaveDataFileTest, RootRewritesAWriteProtectedFileAsARewriteWould) {
  // For another user the 0444 mode refuses the write, so the case has meaning only for root, whom
  // the permission bits do not stop.
  if (::geteuid() != 0) GTEST_SKIP() << "root's way with a write-protected file needs root";
  WriteBytes(directory / "Corner.DAT", kOldBytes);
  ASSERT_EQ(::chmod((directory / "Corner.DAT").c_str(), 0444), 0);
  FillNewItems();
  SaveDataFile(Store(), list, 2, DefaultFileSystem());
  EXPECT_EQ(ReadBytes(directory / "Corner.DAT"), kNewBytes);
  struct stat status {};
  ASSERT_EQ(::stat((directory / "Corner.DAT").c_str(), &status), 0);
  // Being able to write the file must not loosen it: it is still write-protected afterwards.
  EXPECT_EQ(status.st_mode & 07777, 0444u);
}

TEST_F(SaveDataFileTest, KeepsTheOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another owner needs root";
  // getpwnam returns null for an unknown user, and otherwise points at storage that a later lookup
  // may overwrite; nothing here frees it.
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) GTEST_SKIP() << "no user nobody on this machine";
  WriteBytes(directory / "Corner.DAT", kOldBytes);
  ASSERT_EQ(::chown((directory / "Corner.DAT").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  FillNewItems();
  SaveDataFile(Store(), list, 2, DefaultFileSystem());
  struct stat status {};
  ASSERT_EQ(::stat((directory / "Corner.DAT").c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, nobody->pw_uid);
  EXPECT_EQ(status.st_gid, nobody->pw_gid);
  EXPECT_EQ(ReadBytes(directory / "Corner.DAT"), kNewBytes);
}

// What a new file could not be given is kept by rewriting the old one in place.
struct NotCarried {
  std::string label;
  FileCall refused;
  // GoogleTest finds this by argument-dependent lookup and prints the label in a failure, instead
  // of a dump of the structure's bytes.
  friend void PrintTo(const NotCarried& each, std::ostream* out) { *out << each.label; }
};

// Joins the fixture's helpers with GetParam(), so one TEST_P body runs once for each case
// instantiated below.
class NotCarriedTest : public SaveDataFileTest, public ::testing::WithParamInterface<NotCarried> {};

TEST_P(NotCarriedTest, MakesItARewriteInPlace) {
  WriteBytes(directory / "Corner.DAT", kOldBytes);
  struct stat before {};
  ASSERT_EQ(::stat((directory / "Corner.DAT").c_str(), &before), 0);
  FillNewItems();
  FaultyFileSystem files;
  GiveStateFolder(files);
  // EPERM means the new file may not receive this attribute. Renaming it into place would lose the
  // old file's owner, access list or attributes, so the save has to give up the replacement.
  files.FailOn(GetParam().refused, EPERM);
  SaveDataFile(Store(), list, 2, files);
  EXPECT_EQ(ReadBytes(directory / "Corner.DAT"), kNewBytes);
  struct stat after {};
  ASSERT_EQ(::stat((directory / "Corner.DAT").c_str(), &after), 0);
  // A rename would put another inode under the name; the same inode number proves that the old
  // file itself was written.
  EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, rewritten";
  EXPECT_EQ(directory.Entries(), std::vector<std::string>{"Corner.DAT"});
  EXPECT_TRUE(RedoCopies().empty()) << "the redo copy goes once the rewrite is synced";
}

INSTANTIATE_TEST_SUITE_P(Attributes, NotCarriedTest,
                         ::testing::Values(NotCarried{"OwnerOrGroup", FileCall::kFchown},
                                           NotCarried{"AccessControlList", FileCall::kCopyAccessControl},
                                           NotCarried{"ExtendedAttributes", FileCall::kCopyAttributes}),
                         testing::CaseLabel());

TEST_F(SaveDataFileTest, ANewFileGetsTheUsualPermissions) {
  // umask belongs to the whole process, so it is fixed for a predictable result and put back right
  // after the save. With 022, the usual 0666 for a new file becomes 0644.
  const mode_t previous = ::umask(022);
  FillNewItems();
  SaveDataFile(Store(), list, 2, DefaultFileSystem());
  ::umask(previous);
  struct stat status {};
  ASSERT_EQ(::stat((directory / "Corner.DAT").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0644u);
}

// A new list for a store that had no file: another program makes one at the
// name while the save writes its temporary file. The rename must not go over
// it; the save stops for the user's word, with what the file holds now.
TEST_F(SaveDataFileTest, AFileMadeAtANewStoresNameDuringTheSaveIsNotReplaced) {
  FillNewItems();
  StoreFile& store = Store();
  store.SetBaseline(StoreBaseline::AgreedToReplace(std::nullopt));
  FaultyFileSystem files;
  files.Before(FileCall::kRename, 0, [this] { WriteBytes(directory / "Corner.DAT", kOldBytes); });
  try {
    SaveDataFile(store, list, 2, files);
    ADD_FAILURE() << "the other program's file was replaced";
  } catch (const ReplacementNotAgreed& refusal) {
    ASSERT_TRUE(refusal.Now().has_value());
    EXPECT_EQ(refusal.Now()->bytes, kOldBytes);
  }
  EXPECT_EQ(ReadBytes(directory / "Corner.DAT"), kOldBytes);
  EXPECT_EQ(directory.Entries(), std::vector<std::string>{"Corner.DAT"}) << "no temporary file left";
}

// A rename onto the link's own name would turn the link into a plain file and leave the target
// with old data, so the save has to work on the target. Both folders are listed, since a temporary
// file could be left in either.
TEST_F(SaveDataFileTest, ASymbolicLinkStaysALinkAndItsTargetIsReplaced) {
  std::filesystem::create_directory(directory / "real");
  WriteBytes(directory / "real" / "store.txt", kOldBytes);
  std::filesystem::create_symlink("real/store.txt", directory / "Corner.DAT");
  FillNewItems();
  SaveDataFile(Store(), list, 2, DefaultFileSystem());

  EXPECT_TRUE(std::filesystem::is_symlink(directory / "Corner.DAT"));
  EXPECT_EQ(std::filesystem::read_symlink(directory / "Corner.DAT"), "real/store.txt");
  EXPECT_EQ(ReadBytes(directory / "real" / "store.txt"), kNewBytes);
  EXPECT_EQ(TempDirectory::EntriesOf(directory / "real"), std::vector<std::string>{"store.txt"});
  EXPECT_EQ(directory.Entries(), (std::vector<std::string>{"Corner.DAT", "real"}));
}

// Each link is resolved from the folder that holds it. Taken from the folder of Corner.DAT,
// "../b/final" would point outside the test's directory and miss the file.
TEST_F(SaveDataFileTest, AChainOfLinksIsFollowedToTheEnd) {
  std::filesystem::create_directory(directory / "a");
  std::filesystem::create_directory(directory / "b");
  WriteBytes(directory / "b" / "final", kOldBytes);
  std::filesystem::create_symlink("../b/final", directory / "a" / "middle");  // relative to its own folder
  std::filesystem::create_symlink(directory / "a" / "middle", directory / "Corner.DAT");  // absolute
  FillNewItems();
  SaveDataFile(Store(), list, 2, DefaultFileSystem());
  EXPECT_TRUE(std::filesystem::is_symlink(directory / "Corner.DAT"));
  EXPECT_TRUE(std::filesystem::is_symlink(directory / "a" / "middle"));
  EXPECT_EQ(ReadBytes(directory / "b" / "final"), kNewBytes);
}

TEST_F(SaveDataFileTest, ALinkToAMissingFileIsRefusedAndCreatesNothing) {
  std::filesystem::create_symlink("elsewhere.dat", directory / "Corner.DAT");
  FillNewItems();
  // A dangling link is treated differently from a missing store: the save does not create
  // elsewhere.dat. The listing below would show it, or a temporary file, if it did.
  EXPECT_EQ(FailingSaveCode(DefaultFileSystem()), kPathNotFound);
  EXPECT_EQ(directory.Entries(), std::vector<std::string>{"Corner.DAT"});
}

// Following the links has no end here, so the save must give up, and it reports the same code as
// for a missing path.
TEST_F(SaveDataFileTest, ALoopOfLinksIsPathNotFound) {
  std::filesystem::create_symlink("Other.DAT", directory / "Corner.DAT");
  std::filesystem::create_symlink("Corner.DAT", directory / "Other.DAT");
  FillNewItems();
  EXPECT_EQ(FailingSaveCode(DefaultFileSystem()), kPathNotFound);
  EXPECT_EQ(directory.Entries(), (std::vector<std::string>{"Corner.DAT", "Other.DAT"}));
}

TEST_F(SaveDataFileTest, AMissingFolderIsPathNotFound) {
  FillNewItems();
  // Built by hand, because Store() points into a folder that exists.
  StoreFile lost(StoreName("Corner"), directory / "gone" / "Corner.DAT");
  try {
    SaveDataFile(lost, list, 2, DefaultFileSystem());
    FAIL() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Code(), kPathNotFound);
  }
  EXPECT_TRUE(directory.Entries().empty());
}

// The count is checked before the file is touched, and the bad value gives std::out_of_range
// rather than a run-time code. Valid counts run from 0 to MaxItems.
TEST_F(SaveDataFileTest, ACountOutsideTheListTouchesNothing) {
  WriteBytes(directory / "Corner.DAT", kOldBytes);
  EXPECT_THROW(SaveDataFile(Store(), list, MaxItems + 1, DefaultFileSystem()), std::out_of_range);
  EXPECT_THROW(SaveDataFile(Store(), list, -1, DefaultFileSystem()), std::out_of_range);
  EXPECT_EQ(ReadBytes(directory / "Corner.DAT"), kOldBytes);
}

// The file (and not its folder) is locked before it is read, the new file is
// locked by its writer and has the old one's owner, permissions and
// attributes before it holds a byte, and it is synced before the rename and
// the folder after it.
TEST_F(SaveDataFileTest, LocksReadsCarriesOverSyncsRenamesAndSyncsTheFolder) {
  WriteBytes(directory / "Corner.DAT", kOldBytes);
  FillNewItems();
  FaultyFileSystem files;
  SaveDataFile(Store(), list, 2, files);
  const std::set<FileCall> steps = {FileCall::kFlock,          FileCall::kRead,           FileCall::kFchown,
                                    FileCall::kCopyAccessControl, FileCall::kCopyAttributes, FileCall::kWrite,
                                    FileCall::kFsyncFile,      FileCall::kRename,         FileCall::kFsyncDirectory};
  std::vector<FileCall> taken;
  for (FileCall call : files.Calls()) {
    if (steps.count(call) != 0) taken.push_back(call);
  }
  EXPECT_EQ(taken, (std::vector<FileCall>{FileCall::kFlock, FileCall::kRead, FileCall::kRead, FileCall::kFlock,
                                          FileCall::kFchown, FileCall::kCopyAccessControl, FileCall::kCopyAttributes,
                                          FileCall::kWrite, FileCall::kFsyncFile, FileCall::kRename,
                                          FileCall::kFsyncDirectory}));
}

TEST_F(SaveDataFileTest, ShortAndInterruptedWritesAreCompleted) {
  FillNewItems();
  FaultyFileSystem files;
  // An EINTR without an ending signal only means that the call should be tried again;
  // SaveInterruptedTest below covers the case with a signal.
  files.FailOn(FileCall::kWrite, EINTR, 0);
  SaveDataFile(Store(), list, 2, files);
  EXPECT_EQ(ReadBytes(directory / "Corner.DAT"), kNewBytes);

  FaultyFileSystem trickling;
  trickling.ShortenWritesTo(3);
  SaveDataFile(Store(), list, 2, trickling);
  EXPECT_EQ(ReadBytes(directory / "Corner.DAT"), kNewBytes);
  const auto writes = std::count(trickling.Calls().begin(), trickling.Calls().end(), FileCall::kWrite);
  // Rounds up: 43 bytes in threes are 14 full writes and one of a single byte, and (43 + 2) / 3 is
  // 15. An exact count also shows that no byte is sent twice.
  EXPECT_EQ(static_cast<std::size_t>(writes), (kNewBytes.size() + 2) / 3);
}

struct SaveFault {
  std::string label;
  // Sets up the faulty file system before the save starts; calls made from then on are what the
  // faults count.
  std::function<void(FaultyFileSystem&)> inject;
  int code;
  friend void PrintTo(const SaveFault& each, std::ostream* out) { *out << each.label; }
};

class SaveFaultTest : public SaveDataFileTest, public ::testing::WithParamInterface<SaveFault> {};

// No state folder is given, so a save that cannot replace the file has no other route and must
// fail. The old bytes and a listing with Corner.DAT alone then show that the failure cleaned up
// after itself.
TEST_P(SaveFaultTest, LeavesTheOldFileWholeAndNoTemporaryFile) {
  WriteBytes(directory / "Corner.DAT", kOldBytes);
  std::filesystem::permissions(directory / "Corner.DAT", std::filesystem::perms(0640));
  FillNewItems();
  FaultyFileSystem files;
  GetParam().inject(files);

  EXPECT_EQ(FailingSaveCode(files), GetParam().code);
  EXPECT_EQ(ReadBytes(directory / "Corner.DAT"), kOldBytes);
  EXPECT_EQ(directory.Entries(), std::vector<std::string>{"Corner.DAT"});
}

// An error refusing access gives kFileAccessDenied and a failing or full disk gives
// kDiskWriteError, whichever step meets it. WriteTakesNothing has writes that fail without an
// error number after 7 bytes; the save must not repeat them forever. EveryTemporaryNameTaken lets
// the store's open pass and refuses the next 1000, so the search for a free name has to be
// bounded.
INSTANTIATE_TEST_SUITE_P(
    Faults, SaveFaultTest,
    ::testing::Values(
        SaveFault{"TargetNotWritable", [](FaultyFileSystem& f) { f.FailOn(FileCall::kOpenFile, EACCES); },
                  kFileAccessDenied},
        SaveFault{"ReadOnlyFileSystem", [](FaultyFileSystem& f) { f.FailOn(FileCall::kOpenFile, EROFS); },
                  kFileAccessDenied},
        // The new file cannot be what the old one was, and without a state
        // folder no rewrite in place may start: the save says so.
        SaveFault{"NothingCarriedOverAndNoRedoFolder",
                  [](FaultyFileSystem& f) { f.FailOn(FileCall::kCopyAccessControl, EPERM); }, kPathNotFound},
        SaveFault{"LockFails", [](FaultyFileSystem& f) { f.FailOn(FileCall::kFlock, EIO); }, kDiskWriteError},
        SaveFault{"FirstWriteFails", [](FaultyFileSystem& f) { f.FailOn(FileCall::kWrite, EIO); },
                  kDiskWriteError},
        SaveFault{"DiskFullPartWay", [](FaultyFileSystem& f) { f.FailWritesAfter(10, ENOSPC); },
                  kDiskWriteError},
        SaveFault{"WriteTakesNothing", [](FaultyFileSystem& f) { f.FailWritesAfter(7, 0); }, kDiskWriteError},
        SaveFault{"RealFullDevice", [](FaultyFileSystem& f) { f.RedirectWritesTo("/dev/full"); },
                  kDiskWriteError},
        SaveFault{"FsyncFails", [](FaultyFileSystem& f) { f.FailOn(FileCall::kFsyncFile, EIO); },
                  kDiskWriteError},
        // The temporary file's close, the first after its sync.
        SaveFault{"CloseFails",
                  [](FaultyFileSystem& f) {
                    // Arming the failure from inside the sync leaves earlier closes alone. The
                    // reference to f stays valid, because the hook runs during the save, while the
                    // test's file system still exists.
                    f.Before(FileCall::kFsyncFile, 0, [&f] { f.FailOn(FileCall::kClose, EIO); });
                  },
                  kDiskWriteError},
        SaveFault{"RenameOnAFileSystemMadeReadOnly", [](FaultyFileSystem& f) { f.FailOn(FileCall::kRename, EROFS); },
                  kFileAccessDenied},
        // Past the store's own open.
        SaveFault{"EveryTemporaryNameTaken",
                  [](FaultyFileSystem& f) { f.FailOn(FileCall::kOpenFile, EEXIST, 1, 1000); }, kFileAccessDenied},
        SaveFault{"RenameOntoAFullDisk", [](FaultyFileSystem& f) { f.FailOn(FileCall::kRename, ENOSPC); },
                  kDiskWriteError},
        SaveFault{"TargetCannotBeExamined", [](FaultyFileSystem& f) { f.FailOn(FileCall::kStat, EACCES); },
                  kFileAccessDenied}),
    testing::CaseLabel());

// Ctrl-C while a save is blocked (on a slow network disk, say) interrupts the
// blocked call: the save ends the program by that signal, the old file whole.
struct InterruptedStep {
  std::string label;
  FileCall call;
  // How many calls of this kind succeed before the interrupted one. With writes cut to 5 bytes, 2
  // passes put 10 bytes in the temporary file before the signal arrives.
  int passes;
  friend void PrintTo(const InterruptedStep& each, std::ostream* out) { *out << each.label; }
};

class SaveInterruptedTest : public SaveDataFileTest, public ::testing::WithParamInterface<InterruptedStep> {
 protected:
  // The noted signal outlives a single test, so it is cleared here; otherwise a later save in the
  // same process could end by it too.
  void TearDown() override { ForgetEndingSignal(); }
};

TEST_P(SaveInterruptedTest, EndsTheProgramByTheSignalAndLeavesTheOldFileWhole) {
  WriteBytes(directory / "Corner.DAT", kOldBytes);
  FillNewItems();
  FaultyFileSystem files;
  files.ShortenWritesTo(5);
  files.FailOn(GetParam().call, EINTR, GetParam().passes);
  // The signal arrives together with the EINTR. That is what separates this from a harmless
  // interruption, which is retried.
  files.SignalDuringFailure(SIGINT);
  try {
    SaveDataFile(Store(), list, 2, files);
    ADD_FAILURE() << "the save went on";
  } catch (const EndedBySignal& ended) {
    EXPECT_EQ(ended.Signal(), SIGINT);
  }
  EXPECT_EQ(ReadBytes(directory / "Corner.DAT"), kOldBytes);
  EXPECT_EQ(directory.Entries(), std::vector<std::string>{"Corner.DAT"});
}

INSTANTIATE_TEST_SUITE_P(Steps, SaveInterruptedTest,
                         ::testing::Values(InterruptedStep{"FirstWrite", FileCall::kWrite, 0},
                                           InterruptedStep{"WritePartWay", FileCall::kWrite, 2},
                                           InterruptedStep{"Fsync", FileCall::kFsyncFile, 0}),
                         testing::CaseLabel());

// The folder takes no new file, or no rename over the old one (a sticky
// folder where the file is another user's): the file is rewritten in place.
struct FolderRefusal {
  std::string label;
  FileCall refused;
  int error;
  // How many calls of the refused kind succeed first. The store's own open is the first one, so 1
  // refuses the temporary file, while the first rename is already the one to refuse.
  int passes;
  friend void PrintTo(const FolderRefusal& each, std::ostream* out) { *out << each.label; }
};

class FolderRefusalTest : public SaveDataFileTest, public ::testing::WithParamInterface<FolderRefusal> {};

TEST_P(FolderRefusalTest, RewritesTheFileInPlace) {
  // The old file has 324 bytes and the new data 43, so a rewrite that forgot to cut the file would
  // leave 281 old bytes at the end.
  WriteBytes(directory / "Corner.DAT", kOldBytes + std::string(300, 'x'));  // longer than the new bytes
  ASSERT_EQ(::chmod((directory / "Corner.DAT").c_str(), 0640), 0);
  struct stat before {};
  ASSERT_EQ(::stat((directory / "Corner.DAT").c_str(), &before), 0);
  FillNewItems();
  FaultyFileSystem files;
  GiveStateFolder(files);
  files.FailOn(GetParam().refused, GetParam().error, GetParam().passes);
  SaveDataFile(Store(), list, 2, files);

  EXPECT_EQ(ReadBytes(directory / "Corner.DAT"), kNewBytes);
  struct stat after {};
  ASSERT_EQ(::stat((directory / "Corner.DAT").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, rewritten";
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(directory.Entries(), std::vector<std::string>{"Corner.DAT"});
  // Reserving the space before the first old byte is overwritten means a full disk is discovered
  // while the old file is still whole.
  EXPECT_EQ(std::count(files.Calls().begin(), files.Calls().end(), FileCall::kFallocate), 1) << "space first";
  EXPECT_EQ(std::count(files.Calls().begin(), files.Calls().end(), FileCall::kFtruncate), 1);
  // The rewritten file is synced after its last write and its cut, and only
  // then is the redo copy removed (counted from the end: smaller is later).
  const std::vector<FileCall>& calls = files.Calls();
  // Searches backwards, so 0 is the last call made. If the end were write, cut, sync, unlink, the
  // results would be 3, 2, 1 and 0. A call that was not made gives the size of the list, as if it
  // came before all others.
  const auto fromTheEnd = [&](FileCall call) { return std::find(calls.rbegin(), calls.rend(), call) - calls.rbegin(); };
  EXPECT_LT(fromTheEnd(FileCall::kFsyncFile), fromTheEnd(FileCall::kFtruncate)) << "synced after the cut";
  EXPECT_LT(fromTheEnd(FileCall::kFsyncFile), fromTheEnd(FileCall::kWrite)) << "synced after the last write";
  EXPECT_GT(fromTheEnd(FileCall::kFsyncFile), fromTheEnd(FileCall::kUnlink)) << "the copy removed after the sync";
  EXPECT_TRUE(RedoCopies().empty()) << "the redo copy goes once the rewrite is synced";
}

// The temporary file's open and its rename come after the store's own open.
INSTANTIATE_TEST_SUITE_P(
    Refusals, FolderRefusalTest,
    ::testing::Values(FolderRefusal{"NoNewFileForWantOfPermission", FileCall::kOpenFile, EACCES, 1},
                      FolderRefusal{"NoNewFilePermitted", FileCall::kOpenFile, EPERM, 1},
                      FolderRefusal{"NoRenameForWantOfPermission", FileCall::kRename, EACCES, 0},
                      FolderRefusal{"NoRenameInAStickyFolder", FileCall::kRename, EPERM, 0}),
    testing::CaseLabel());

TEST_F(SaveDataFileTest, NoRewriteInPlaceWithoutARedoCopy) {
  WriteBytes(directory / "Corner.DAT", kOldBytes);
  FillNewItems();
  FaultyFileSystem files;  // no state folder: HOME unset, as under a service
  files.FailOn(FileCall::kOpenFile, EACCES, 1);
  try {
    SaveDataFile(Store(), list, 2, files);
    FAIL() << "no error";
  } catch (const ReplaceError& error) {
    EXPECT_EQ(error.Code(), kPathNotFound);
    EXPECT_EQ(error.Reason(), "No state folder for the save");
  }
  EXPECT_EQ(ReadBytes(directory / "Corner.DAT"), kOldBytes);
  EXPECT_EQ(std::count(files.Calls().begin(), files.Calls().end(), FileCall::kFallocate), 0);
}

// The rewrite in place of a hard-linked store (its links must stay one file),
// made to fail or killed at each of its steps: the file's bytes right after,
// whether its redo copy waits, and the bytes once the same user loads it next.
enum class Bytes { kOld, kNew, kMixed };

// The exit status of a save's process that "dies" at an injected step.
constexpr int kKilled = 9;
// _exit runs no destructors and no exit handlers, so the save gets no chance to clean up and its
// files stay as they were at that moment.
[[noreturn]] void DieHere() { ::_exit(kKilled); }

struct InPlaceFault {
  std::string label;
  std::function<void(FaultyFileSystem&)> inject;
  bool killed;  // the save's process dies there, as under SIGKILL
  Bytes right;
  // Says only that a file is left in the state folder, not that it is usable: a half-written copy
  // counts too, and then the next load keeps the old bytes.
  bool copyWaits;
  Bytes afterLoad;
  friend void PrintTo(const InPlaceFault& each, std::ostream* out) { *out << each.label; }
};

class InPlaceFaultTest : public SaveDataFileTest, public ::testing::WithParamInterface<InPlaceFault> {
 protected:
  // Old bytes longer than the new, so a partial rewrite shows.
  const std::string oldBytes = "3\r\n \r\nOld item       9\r\nOlder item     8\r\nOldest item    7\r\n";

  void SetUp() override {
    WriteBytes(directory / "Corner.DAT", oldBytes);
    std::filesystem::create_hard_link(directory / "Corner.DAT", elsewhere / "link.DAT");
    FillNewItems();
  }
  // Runs the save in a child process, which the injected step may end.
  void SaveInAChild() {
    ForkedChild child([this] {
      FaultyFileSystem files;
      GiveStateFolder(files);
      GetParam().inject(files);
      try {
        SaveDataFile(Store(), list, 2, files);
      } catch (const RuntimeError&) {
        return 1;
      }
      return 0;
    });
    EXPECT_EQ(child.Wait(), GetParam().killed ? kKilled : 1) << "the save failed, or was killed";
  }
  void ExpectBytes(Bytes bytes) const {
    const std::string now = ReadBytes(directory / "Corner.DAT");
    switch (bytes) {
      case Bytes::kOld:
        EXPECT_EQ(now, oldBytes);
        break;
      case Bytes::kNew:
        EXPECT_EQ(now, kNewBytes);
        break;
      case Bytes::kMixed:
        EXPECT_NE(now, oldBytes);
        EXPECT_NE(now, kNewBytes);
        break;
    }
    EXPECT_EQ(ReadBytes(elsewhere / "link.DAT"), now) << "one file under both links";
  }

  TempDirectory elsewhere;
};

// The state right after the fault is checked first, because opening the store is itself what
// repairs the file and removes the copy. The load needs the same state folder as the save, or it
// could not find the copy.
TEST_P(InPlaceFaultTest, LeavesAFileTheNextLoadMakesWhole) {
  SaveInAChild();
  ExpectBytes(GetParam().right);
  EXPECT_EQ(RedoCopies().size(), GetParam().copyWaits ? 1u : 0u);

  FaultyFileSystem files;
  GiveStateFolder(files);
  const std::optional<OpenedDataFile> loaded = TryOpenDataFile(Store(), files);
  ASSERT_TRUE(loaded.has_value());
  EXPECT_FALSE(loaded->KeptRedoCopy().has_value());
  EXPECT_EQ(std::string(loaded->Bytes()), ReadBytes(directory / "Corner.DAT")) << "what was loaded is the file";
  ExpectBytes(GetParam().afterLoad);
  EXPECT_TRUE(RedoCopies().empty());
}

// The steps: the redo copy (its first open and write, its sync), the space
// (posix_fallocate), the writes over the old bytes, their sync, and the
// removal of the copy (the second unlink: the first clears a half-written
// copy a kill may have left).
INSTANTIATE_TEST_SUITE_P(
    Steps, InPlaceFaultTest,
    ::testing::Values(
        InPlaceFault{"FullDiskForTheRedoCopy", [](FaultyFileSystem& f) { f.FailWritesAfter(0, ENOSPC); }, false,
                     Bytes::kOld, false, Bytes::kOld},
        InPlaceFault{"FullDiskSyncingTheRedoCopy", [](FaultyFileSystem& f) { f.FailOn(FileCall::kFsyncFile, ENOSPC); },
                     false, Bytes::kOld, false, Bytes::kOld},
        InPlaceFault{"FullDiskAtTheReservation", [](FaultyFileSystem& f) { f.FailOn(FileCall::kFallocate, ENOSPC); },
                     false, Bytes::kOld, false, Bytes::kOld},
        InPlaceFault{"QuotaAtTheReservation", [](FaultyFileSystem& f) { f.FailOn(FileCall::kFallocate, EDQUOT); },
                     false, Bytes::kOld, false, Bytes::kOld},
        InPlaceFault{"SizeLimitAtTheReservation", [](FaultyFileSystem& f) { f.FailOn(FileCall::kFallocate, EFBIG); },
                     false, Bytes::kOld, false, Bytes::kOld},
        InPlaceFault{"DiskFailsPartWayThroughTheRewrite",
                     [](FaultyFileSystem& f) {
                       // The redo copy is written first and would use up the 10 bytes. Setting the
                       // limit at the reservation lets the copy through and makes the rewrite
                       // itself fail.
                       f.Before(FileCall::kFallocate, 0, [&f] { f.FailWritesAfter(10, EIO); });
                     },
                     false, Bytes::kMixed, true, Bytes::kNew},
        InPlaceFault{"SyncOfTheRewriteFails",
                     [](FaultyFileSystem& f) {
                       // The first sync is the redo copy's, so the fault is armed after it. The
                       // file then already reads as new, but without a successful sync that is not
                       // certain to last, and the copy must wait.
                       f.Before(FileCall::kFallocate, 0, [&f] { f.FailOn(FileCall::kFsyncFile, EIO); });
                     },
                     false, Bytes::kNew, true, Bytes::kNew},
        InPlaceFault{"KilledBeforeTheRedoCopy", [](FaultyFileSystem& f) { f.Before(FileCall::kOpenFile, 1, DieHere); },
                     true, Bytes::kOld, false, Bytes::kOld},
        // The copy half written: its rewrite never began, and the load removes it.
        InPlaceFault{"KilledWritingTheRedoCopy", [](FaultyFileSystem& f) { f.Before(FileCall::kFsyncFile, 0, DieHere); },
                     true, Bytes::kOld, true, Bytes::kOld},
        InPlaceFault{"KilledAfterTheRedoCopy", [](FaultyFileSystem& f) { f.Before(FileCall::kFallocate, 0, DieHere); },
                     true, Bytes::kOld, true, Bytes::kNew},
        InPlaceFault{"KilledPartWayThroughTheRewrite",
                     [](FaultyFileSystem& f) {
                       // Both settings wait for the reservation, so the redo copy is written
                       // whole. After that the rewrite advances 5 bytes at a time and dies with
                       // some of the 43 new bytes in place.
                       f.Before(FileCall::kFallocate, 0, [&f] {
                         f.ShortenWritesTo(5);
                         f.Before(FileCall::kWrite, 3, DieHere);
                       });
                     },
                     true, Bytes::kMixed, true, Bytes::kNew},
        InPlaceFault{"KilledBeforeTheCopyGoes", [](FaultyFileSystem& f) { f.Before(FileCall::kUnlink, 1, DieHere); },
                     true, Bytes::kNew, true, Bytes::kNew}),
    testing::CaseLabel());

// Every folder's sync fails: on a file system that cannot sync a folder, as it
// says (EINVAL, ENOTSUP: some network and FUSE ones), or on a failing disk
// (EIO). The first saves on every path, the redo copy's commit included; the
// second is refused, the store whole: the new file where the rename had
// happened, the old one where the rewrite in place never began, its redo copy
// gone so that no load finishes the refused save.
enum class SavePath { kNewStore, kRename, kInPlace };

struct FolderSyncCase {
  std::string label;
  SavePath path;
  int error;
  bool saved;
  Bytes after;
  friend void PrintTo(const FolderSyncCase& each, std::ostream* out) { *out << each.label; }
};

class FolderSyncTest : public SaveDataFileTest, public ::testing::WithParamInterface<FolderSyncCase> {
 protected:
  TempDirectory elsewhere;
};

TEST_P(FolderSyncTest, SavesWhereNoFolderCanBeSyncedAndRefusesOnAFailingDisk) {
  const FolderSyncCase& c = GetParam();
  if (c.path != SavePath::kNewStore) WriteBytes(directory / "Corner.DAT", kOldBytes);
  // A second link: the file is rewritten in place.
  if (c.path == SavePath::kInPlace) {
    std::filesystem::create_hard_link(directory / "Corner.DAT", elsewhere / "link.DAT");
  }
  FillNewItems();
  FaultyFileSystem files;
  GiveStateFolder(files);
  files.FailOn(FileCall::kFsyncDirectory, c.error, 0, 1000);
  if (c.saved) {
    SaveDataFile(Store(), list, 2, files);
  } else {
    EXPECT_EQ(FailingSaveCode(files), kDiskWriteError);
  }
  const std::string& expected = c.after == Bytes::kNew ? kNewBytes : kOldBytes;
  EXPECT_EQ(ReadBytes(directory / "Corner.DAT"), expected);
  EXPECT_EQ(directory.Entries(), std::vector<std::string>{"Corner.DAT"});
  EXPECT_TRUE(RedoCopies().empty());

  FaultyFileSystem loading;
  GiveStateFolder(loading);
  const std::optional<OpenedDataFile> loaded = TryOpenDataFile(Store(), loading);
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(std::string(loaded->Bytes()), expected) << "the next load finds nothing to finish";
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FolderSyncTest,
    ::testing::Values(
        FolderSyncCase{"NewStoreWhereNoFolderCanBeSynced", SavePath::kNewStore, EINVAL, true, Bytes::kNew},
        FolderSyncCase{"RenameWhereNoFolderCanBeSynced", SavePath::kRename, EINVAL, true, Bytes::kNew},
        FolderSyncCase{"RenameWhereFolderSyncIsNotSupported", SavePath::kRename, ENOTSUP, true, Bytes::kNew},
        FolderSyncCase{"InPlaceWhereNoFolderCanBeSynced", SavePath::kInPlace, EINVAL, true, Bytes::kNew},
        FolderSyncCase{"InPlaceWhereFolderSyncIsNotSupported", SavePath::kInPlace, ENOTSUP, true, Bytes::kNew},
        FolderSyncCase{"NewStoreOnAFailingDisk", SavePath::kNewStore, EIO, false, Bytes::kNew},
        FolderSyncCase{"RenameOnAFailingDisk", SavePath::kRename, EIO, false, Bytes::kNew},
        FolderSyncCase{"InPlaceOnAFailingDisk", SavePath::kInPlace, EIO, false, Bytes::kOld}),
    testing::CaseLabel());

// With no old file there is nothing to rewrite in place, so the refusal goes straight to the user.
TEST_F(SaveDataFileTest, ANewStoreInAFolderThatTakesNoFileIsAccessDenied) {
  FillNewItems();
  FaultyFileSystem files;
  files.FailOn(FileCall::kOpenFile, EACCES);
  EXPECT_EQ(FailingSaveCode(files), kFileAccessDenied);
  EXPECT_TRUE(directory.Entries().empty());
}

// EACCES and EPERM may concern the folder alone, but EROFS covers the file as well, so writing
// over it could not succeed either. No cut of the file is attempted.
TEST_F(SaveDataFileTest, AReadOnlyFileSystemIsNoCaseForARewriteInPlace) {
  WriteBytes(directory / "Corner.DAT", kOldBytes);
  FillNewItems();
  FaultyFileSystem files;
  files.FailOn(FileCall::kOpenFile, EROFS);
  EXPECT_EQ(FailingSaveCode(files), kFileAccessDenied);
  EXPECT_EQ(ReadBytes(directory / "Corner.DAT"), kOldBytes);
  EXPECT_EQ(std::count(files.Calls().begin(), files.Calls().end(), FileCall::kFtruncate), 0);
}

// What the store's name finally points at is no plain file: the save refuses
// it and leaves it as it is.
struct NotPlainCase {
  std::string label;
  // Creates the thing at the given path. A false result skips the test, for example when the user
  // may not make device nodes.
  std::function<bool(const std::filesystem::path&)> make;  // false: cannot be made here
  std::filesystem::file_type type;
  friend void PrintTo(const NotPlainCase& each, std::ostream* out) { *out << each.label; }
};

bool MakeSocket(const std::filesystem::path& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string name = path.string();
  // A path that fills sun_path would leave no room for the closing zero, which comes from the
  // zeroed address because copy() adds none.
  if (fd < 0 || name.size() >= sizeof address.sun_path) return false;
  name.copy(address.sun_path, name.size());
  // bind is what creates the entry in the folder. It stays there after the descriptor is closed,
  // so the save meets a socket nobody listens on.
  const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return bound;
}

class NotPlainTest : public SaveDataFileTest, public ::testing::WithParamInterface<NotPlainCase> {};

// Going through a link shows that the kind of the final target counts, not that of the name.
// Nothing may be renamed over it, as that would replace a device or a pipe with a plain file.
TEST_P(NotPlainTest, IsRefusedThroughALinkAndLeftAlone) {
  const std::filesystem::path thing = directory / "thing";
  if (!GetParam().make(thing)) GTEST_SKIP() << "cannot make a " << GetParam().label << " here";
  std::filesystem::create_symlink("thing", directory / "Corner.DAT");
  FillNewItems();
  EXPECT_EQ(FailingSaveCode(DefaultFileSystem()), kFileAccessDenied);
  // symlink_status looks at the entry itself without opening it, so a pipe with no process at its
  // other end cannot block the check.
  EXPECT_EQ(std::filesystem::symlink_status(thing).type(), GetParam().type);
  EXPECT_TRUE(std::filesystem::is_symlink(directory / "Corner.DAT"));
  EXPECT_EQ(directory.Entries(), (std::vector<std::string>{"Corner.DAT", "thing"}));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NotPlainTest,
    ::testing::Values(
        NotPlainCase{"Directory", [](const std::filesystem::path& p) { return std::filesystem::create_directory(p); },
                     std::filesystem::file_type::directory},
        NotPlainCase{"Pipe", [](const std::filesystem::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; },
                     std::filesystem::file_type::fifo},
        NotPlainCase{"Socket", MakeSocket, std::filesystem::file_type::socket},
        // The null device's numbers, made in the test's folder: only root may.
        NotPlainCase{"Device",
                     [](const std::filesystem::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
                     std::filesystem::file_type::character}),
    testing::CaseLabel());

// The reason carries the system's text for the error, while the message keeps the run-time form
// with the code, here 101 for kDiskWriteError. The second half puts a directory under the store's
// name to get a different reason from the default file system.
TEST_F(SaveDataFileTest, TheFailureSaysWhyInTheSystemsWords) {
  WriteBytes(directory / "Corner.DAT", kOldBytes);
  FillNewItems();
  FaultyFileSystem files;
  files.FailWritesAfter(10, ENOSPC);
  try {
    SaveDataFile(Store(), list, 2, files);
    FAIL() << "no error";
  } catch (const ReplaceError& error) {
    EXPECT_EQ(error.Code(), kDiskWriteError);
    EXPECT_EQ(error.Reason(), "No space left on device");
    EXPECT_EQ(error.Message(), "Runtime error 101 at SaveDataFile.");
  }
  std::filesystem::remove(directory / "Corner.DAT");
  std::filesystem::create_directory(directory / "Corner.DAT");
  try {
    SaveDataFile(Store(), list, 2, DefaultFileSystem());
    FAIL() << "no error";
  } catch (const ReplaceError& error) {
    EXPECT_EQ(error.Code(), kFileAccessDenied);
    EXPECT_EQ(error.Reason(), "Is a directory");
  }
}

// The last save of the store was cut short, and its finish, which this save
// makes first, finds the disk full: this save writes nothing either and says
// why; the copy waits, and once there is room this save goes through on top
// of the finished one.
TEST_F(SaveDataFileTest, ASaveAfterOneCutShortThatCannotBeFinishedSaysWhyAndWritesNothing) {
  const std::string cutShort = "1\r\n \r\nTea            4\r\n";
  WriteBytes(directory / "Corner.DAT", kOldBytes);
  FaultyFileSystem files;
  GiveStateFolder(files);
  testing::LeaveRedoCopy(files, directory / "Corner.DAT", kOldBytes, cutShort);
  FillNewItems();
  files.FailOn(FileCall::kFallocate, ENOSPC);
  try {
    SaveDataFile(Store(), list, 2, files);
    FAIL() << "no error";
  } catch (const ReplaceError& error) {
    EXPECT_EQ(error.Code(), kDiskWriteError);
    EXPECT_EQ(error.Reason(), "Half saved: disk full");
  }
  EXPECT_EQ(ReadBytes(directory / "Corner.DAT"), kOldBytes);
  EXPECT_EQ(RedoCopies().size(), 1u);
  SaveDataFile(Store(), list, 2, files);
  EXPECT_EQ(ReadBytes(directory / "Corner.DAT"), kNewBytes);
  EXPECT_TRUE(RedoCopies().empty());
}

TEST_F(SaveDataFileTest, AFailedSaveOfANewStoreLeavesNoFile) {
  FillNewItems();
  FaultyFileSystem files;
  // By now the temporary file is complete and synced, and there was no old file, so an empty
  // folder proves that it was removed.
  files.FailOn(FileCall::kRename, EIO);
  EXPECT_EQ(FailingSaveCode(files), kDiskWriteError);
  EXPECT_TRUE(directory.Entries().empty());
}

// What the file does not hold yet of the list in memory: the changes since
// the load, none once saved, and every item of a new list.
TEST_F(SaveDataFileTest, CountsTheChangesTheFileDoesNotHoldYet) {
  WriteBytes(directory / "Corner.DAT", kNewBytes);
  StoreFile& store = Store();
  store.SetBaseline(StoreBaseline::Loaded(kNewBytes));
  int count = 0;
  LoadDataFile(OpenedDataFile(kNewBytes), list, count);
  EXPECT_EQ(UnsavedChanges(store, list, count), 0) << "as loaded";
  TrimName(list[1].Name);
  EXPECT_EQ(UnsavedChanges(store, list, count), 0) << "a name trimmed is no change";
  list[1] = list[2];           // Milk deleted
  list[1].Aisle = 7;           // Bread changed
  list[2] = Item("Jam", 4);    // and Jam added
  EXPECT_EQ(UnsavedChanges(store, list, count), 3);
  SaveDataFile(store, list, count, DefaultFileSystem());
  EXPECT_EQ(UnsavedChanges(store, list, count), 0) << "once saved";

  store.SetBaseline(StoreBaseline::AgreedToReplace(std::nullopt));
  EXPECT_EQ(UnsavedChanges(store, list, count), 2) << "a new list, item by item";
}

// Two new lists for one store that has no file, saved at once (Create a New
// List in two programs): the second finds the first's file in the store's
// place, which it did not agree to replace, and asks; the first's list stays.
// Alike where the file system refuses a rename that replaces nothing.
class TwoNewListsTest : public SaveDataFileTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TwoNewListsTest, TheSecondSaveAsksAndTheFirstListStays) {
  const bool refusesNoReplace = GetParam();
  const auto fileSystem = [refusesNoReplace](FaultyFileSystem& files) {
    if (refusesNoReplace) files.RefuseRenameWithoutReplace();
  };
  FaultyFileSystem files;
  fileSystem(files);
  files.Before(FileCall::kRename, 0, [&] {
    StoreFile first(StoreName("Corner"), directory / "Corner.DAT");
    first.SetBaseline(StoreBaseline::AgreedToReplace(std::nullopt));
    ItemList firstList;
    FillList(firstList, {Item("Old item", 9)});
    FaultyFileSystem others;
    fileSystem(others);
    SaveDataFile(first, firstList, 1, others);
  });
  FillNewItems();
  StoreFile& second = Store();
  second.SetBaseline(StoreBaseline::AgreedToReplace(std::nullopt));
  try {
    SaveDataFile(second, list, 2, files);
    FAIL() << "the second list was saved unasked";
  } catch (const ReplacementNotAgreed& notAgreed) {
    ASSERT_TRUE(notAgreed.Now().has_value());
    EXPECT_EQ(notAgreed.Now()->bytes, kOldBytes) << "asked about the first list";
  }
  EXPECT_EQ(ReadBytes(directory / "Corner.DAT"), kOldBytes);
  EXPECT_EQ(directory.Entries(), std::vector<std::string>{"Corner.DAT"});
}

INSTANTIATE_TEST_SUITE_P(FileSystems, TwoNewListsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& each) {
                           return each.param ? "LinkWhereNoReplaceIsRefused" : "RenameReplacingNothing";
                         });

}  // namespace
}  // namespace basket
