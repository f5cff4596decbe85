/*
 * Checks the path of a store's file from disk to the item list: opening it, judging whether it may
 * load, and loading it. The outcomes are kept apart: no file is an empty optional, an oversized
 * file or a bad count is a refusal from RefusalOf, and a failed read or a malformed number is a
 * RuntimeError. Tests put real files in a temporary directory and use substitute file systems for
 * faults the disk won't produce on demand. Others build an OpenedDataFile straight from bytes.
 */
#include "items/opened_data_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "base/runtime_error.h"
#include "items/load_data_file.h"
#include "support/faulty_file_system.h"
#include "support/item_builders.h"
#include "support/temp_directory.h"

namespace basket {
namespace {

using testing::FaultyFileSystem;
using testing::FileCall;
using testing::Item;
using testing::TempDirectory;
using testing::WriteBytes;

// The count, a line holding one space, then one line per item: the name padded to 15 characters
// with the aisle right behind it. That makes 6 + 18 + 18 = 42 bytes.
const std::string kTwoItems = "2\r\n \r\nMilk           3\r\nBread          5\r\n";

class OpenedDataFileTest : public ::testing::Test {
 protected:
  // Only names the file; a test that needs it on disk writes it first.
  StoreFile Store(const std::string& fileName = "Corner.DAT") const {
    return StoreFile(StoreName("Corner"), directory / fileName);
  }
  TempDirectory directory;
};

TEST_F(OpenedDataFileTest, HoldsTheWholeFile) {
  // The tail goes past the two counted items and past a 0x1A byte, the DOS end-of-file mark, so
  // neither may cut the bytes short.
  const std::string bytes = kTwoItems + std::string(10000, 'z') + "\x1A tail";
  WriteBytes(directory / "Corner.DAT", bytes);
  const std::optional<OpenedDataFile> file = TryOpenDataFile(Store(), DefaultFileSystem());
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->Bytes(), bytes);
}

TEST_F(OpenedDataFileTest, WhatCannotBeOpenedIsNoFileAndNoError) {
  std::filesystem::create_directory(directory / "Folder.DAT");
  std::filesystem::create_symlink("nowhere", directory / "Dangling.DAT");
  // Opening a pipe to read normally blocks until a writer comes, so a plain open would hang the
  // test here.
  ASSERT_EQ(::mkfifo((directory / "Pipe.DAT").c_str(), 0600), 0);
  EXPECT_FALSE(TryOpenDataFile(Store("Missing.DAT"), DefaultFileSystem()).has_value());
  EXPECT_FALSE(TryOpenDataFile(Store("Folder.DAT"), DefaultFileSystem()).has_value());
  EXPECT_FALSE(TryOpenDataFile(Store("Dangling.DAT"), DefaultFileSystem()).has_value());
  EXPECT_FALSE(TryOpenDataFile(Store("Pipe.DAT"), DefaultFileSystem()).has_value());  // no wait for a writer
  EXPECT_FALSE(TryOpenDataFile(StoreFile(StoreName("x"), "/dev/zero"), DefaultFileSystem()).has_value());  // no endless read
  FaultyFileSystem refusing;
  WriteBytes(directory / "Corner.DAT", kTwoItems);
  // The file exists by now, so the empty result comes from the refused open and not from a missing
  // file.
  refusing.FailOn(FileCall::kOpenFile, EACCES);
  EXPECT_FALSE(TryOpenDataFile(Store(), refusing).has_value());
}

TEST_F(OpenedDataFileTest, SaysWhyThereIsNoFile) {
  std::filesystem::create_directory(directory / "Folder.DAT");
  const auto failureOf = [](const StoreFile& store, FileSystem& files) {
    // Starts at -1, which no case expects, so the 0 for a folder proves that the call filled it
    // in.
    OpenFailure failure{-1, false, {}};
    EXPECT_FALSE(TryOpenDataFile(store, files, &failure).has_value());
    return failure.error;
  };
  EXPECT_EQ(failureOf(Store("Missing.DAT"), DefaultFileSystem()), ENOENT);
  EXPECT_EQ(failureOf(Store("Folder.DAT"), DefaultFileSystem()), 0) << "opened, but no plain file";
  FaultyFileSystem refusing;
  WriteBytes(directory / "Corner.DAT", kTwoItems);
  refusing.FailOn(FileCall::kOpenFile, EACCES);
  EXPECT_EQ(failureOf(Store(), refusing), EACCES);
}

TEST_F(OpenedDataFileTest, AFileOverTheBoundIsRefusedWithoutBeingRead) {
  // The padding alone is as long as the bound, so the file is over it by the 42 bytes of the two
  // items.
  WriteBytes(directory / "Corner.DAT", kTwoItems + std::string(kLargestDataFile, ' '));
  FaultyFileSystem files;
  const std::optional<OpenedDataFile> file = TryOpenDataFile(Store(), files);
  ASSERT_TRUE(file.has_value());
  EXPECT_TRUE(file->IsTooLarge());
  EXPECT_EQ(RefusalOf(*file), LoadRefusal::kTooLarge);
  // No read at all means the refusal came from the file's reported size.
  EXPECT_EQ(std::count(files.Calls().begin(), files.Calls().end(), FileCall::kRead), 0);
  ItemList master;
  // An odd starting value shows that the throwing load leaves the caller's count as it was.
  int count = 7;
  EXPECT_THROW(LoadDataFile(*file, master, count), std::invalid_argument) << "nothing loads in its place";
  EXPECT_EQ(count, 7);
}

TEST_F(OpenedDataFileTest, AFileOfExactlyTheBoundLoads) {
  // The padding fills up what the items leave, so the size equals the bound, which is still
  // allowed.
  const std::string bytes = kTwoItems + std::string(kLargestDataFile - kTwoItems.size(), ' ');
  WriteBytes(directory / "Corner.DAT", bytes);
  const std::optional<OpenedDataFile> file = TryOpenDataFile(Store(), DefaultFileSystem());
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(RefusalOf(*file), std::nullopt);
  EXPECT_EQ(file->Bytes().size(), kLargestDataFile);
}

// A file whose size, as the system gives it, is 0: it may have grown since.
class SizeHidingFileSystem : public PosixFileSystem {
 public:
  // Makes the real call first and changes the size alone, so the file's type and the result stay
  // true.
  int Fstat(int fd, struct stat* status) override {
    const int result = PosixFileSystem::Fstat(fd, status);
    status->st_size = 0;
    return result;
  }
};

// With a reported size of 0 the check before reading has nothing to object to, so the refusal must
// come from the amount actually read.
TEST_F(OpenedDataFileTest, AFileThatTurnsOutLargerThanItsSizeIsReadNoFurtherThanTheBound) {
  WriteBytes(directory / "Corner.DAT", std::string(3 * kLargestDataFile, ' '));
  SizeHidingFileSystem files;
  const std::optional<OpenedDataFile> file = TryOpenDataFile(Store(), files);
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(RefusalOf(*file), LoadRefusal::kTooLarge);
}

// A file that cannot be opened counts as no file, but once it is open a failed read must throw, or
// a damaged store would look like a missing one.
TEST_F(OpenedDataFileTest, AReadFailureAfterTheOpenIsFatal) {
  WriteBytes(directory / "Corner.DAT", kTwoItems);
  FaultyFileSystem files;
  files.FailOn(FileCall::kRead, EIO);
  try {
    (void)TryOpenDataFile(Store(), files);
    FAIL() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Code(), kDiskReadError);
    // The error names LoadDataFile although TryOpenDataFile does the reading.
    EXPECT_EQ(error.Location(), "LoadDataFile");
  }
  // Every descriptor, the file's and its folder's, was closed on the way out.
  const auto calls = [&files](FileCall call) { return std::count(files.Calls().begin(), files.Calls().end(), call); };
  EXPECT_EQ(calls(FileCall::kClose), calls(FileCall::kOpenFile) + calls(FileCall::kOpenDirectory));
}

// A read that returns less than asked, or is interrupted, is not the end of the file; the reading
// has to go on until every byte is there.
TEST_F(OpenedDataFileTest, ShortAndInterruptedReadsGetEveryByte) {
  WriteBytes(directory / "Corner.DAT", kTwoItems);
  FaultyFileSystem files;
  files.InterruptReads();
  const std::optional<OpenedDataFile> file = TryOpenDataFile(Store(), files);
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->Bytes(), kTwoItems);
}

TEST_F(OpenedDataFileTest, LoadSetsTheMasterCount) {
  WriteBytes(directory / "Corner.DAT", kTwoItems);
  ItemList master;
  // An entry left from earlier use lies past the two loaded items; the count, not the list's
  // content, tells how many are valid.
  master[3] = Item("stale", 1);
  int count = 0;
  LoadDataFile(*TryOpenDataFile(Store(), DefaultFileSystem()), master, count);
  EXPECT_EQ(count, 2);
  // Loaded names keep their padding to 15 characters.
  EXPECT_EQ(master[1], Item("Milk           ", 3));
  EXPECT_EQ(master[2], Item("Bread          ", 5));
}

// The load by itself clamps the count instead of refusing it: 999 becomes MaxItems though no item
// lines follow, and -5 becomes 0 though one does.
TEST_F(OpenedDataFileTest, TheMasterCountStaysWithinTheList) {
  ItemList master;
  int count = 0;
  LoadDataFile(OpenedDataFile("999\r\n \r\n"), master, count);
  EXPECT_EQ(count, MaxItems);
  LoadDataFile(OpenedDataFile("-5\r\n \r\nMilk           3\r\n"), master, count);
  EXPECT_EQ(count, 0);
}

TEST_F(OpenedDataFileTest, ABadNumberLeavesTheFileOnDiskAlone) {
  // The aisle "3a" is no number, so the load throws partway through the items.
  const std::string bytes = "1\r\n \r\nMilk           3a\r\n";
  WriteBytes(directory / "Corner.DAT", bytes);
  ItemList master;
  int count = 0;
  EXPECT_THROW(LoadDataFile(*TryOpenDataFile(Store(), DefaultFileSystem()), master, count), RuntimeError);
  EXPECT_EQ(testing::ReadBytes(directory / "Corner.DAT"), bytes);
}

struct RefusalCase {
  std::string bytes;
  std::optional<LoadRefusal> refusal;  // none: the file loads
  // Prints the bytes quoted and escaped, so line ends stay readable in a failure message.
  friend void PrintTo(const RefusalCase& each, std::ostream* out) { *out << ::testing::PrintToString(each.bytes); }
};

class RefusalOfTest : public ::testing::TestWithParam<RefusalCase> {};

// Works on bytes alone, without a disk; the count is judged at its full written value, before any
// clamping.
TEST_P(RefusalOfTest, JudgesTheCountAsWritten) {
  EXPECT_EQ(RefusalOf(OpenedDataFile(GetParam().bytes)), GetParam().refusal);
}

// The limit lies between 300 and 301, and $ marks hexadecimal: $12C is 256 + 32 + 12 = 300 and
// passes, $10001 is 65537 and does not. The sign picks the refusal, so -65535 is a bad count,
// although 16 bits would turn it into 1. The 301 case also has a broken item line, which must not
// matter, since the count is refused first. An empty file is no refusal.
INSTANTIATE_TEST_SUITE_P(
    Counts, RefusalOfTest,
    ::testing::Values(RefusalCase{"", std::nullopt}, RefusalCase{"0\r\n \r\n", std::nullopt},
                      RefusalCase{kTwoItems, std::nullopt}, RefusalCase{"300\r\n", std::nullopt},
                      RefusalCase{"$12C\r\n", std::nullopt},
                      RefusalCase{"301\r\n \r\nbroken 3a\r\n", LoadRefusal::kTooManyItems},
                      RefusalCase{"-1\r\n", LoadRefusal::kBadItemCount},
                      RefusalCase{"70000\r\n", LoadRefusal::kTooManyItems},
                      // Reduced to 16 bits these would be 0 and 1 items.
                      RefusalCase{"65536\r\n", LoadRefusal::kTooManyItems},
                      RefusalCase{"65537\r\n \r\n" + kTwoItems, LoadRefusal::kTooManyItems},
                      RefusalCase{"$10001\r\n", LoadRefusal::kTooManyItems},
                      RefusalCase{"-65535\r\n", LoadRefusal::kBadItemCount},
                      RefusalCase{"99999999999999999999\r\n", LoadRefusal::kTooManyItems}));

// A count that is no number at all throws, unlike one that is merely out of range, which is
// returned as a refusal.
TEST(RefusalOfTest, ABadCountWordIsError106) {
  try {
    (void)RefusalOf(OpenedDataFile("12x\r\n \r\n"));
    FAIL() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Code(), kInvalidNumericFormat);
  }
}

}  // namespace
}  // namespace basket
