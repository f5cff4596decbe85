// A file size limit (ulimit -f) that a save or a printout runs into: the write
// fails, and the error path that exists for a full disk reports it; the limit's
// signal (SIGXFSZ) does not kill the program with the terminal left raw.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "main_menu_screen.h"
#include "session_fixture.h"
#include "terminal_given_back.h"

namespace basket::e2e {
namespace {

// Less than the sample store's file and its printed listing.
constexpr rlim_t kFileSizeLimit = 512;

std::vector<std::string> FilesIn(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class FileSizeLimit : public SessionTest {
 protected:
  FileSizeLimit() : SessionTest([](LaunchOptions& options) { options.limits[RLIMIT_FSIZE] = kFileSizeLimit; }) {
    std::filesystem::copy_file(BASKET_SOURCE_DIR "/data/Sample.DAT", Sample());
    sampleBefore_ = FileBytes(Sample());
  }

  [[nodiscard]] std::filesystem::path Sample() const { return directory_.Path() / "Sample.DAT"; }
  [[nodiscard]] std::filesystem::path Printer() const { return directory_.Path() / "LPT1"; }

  std::string sampleBefore_;
};

// The save's own error path: it says why and asks to try again. Given up at
// the editing menu, the change stays unsaved in the menu; the store stays
// whole.
TEST_F(FileSizeLimit, ASaveFailsAsOnAFullDiskAndTheStoreStaysWhole) {
  Enter("3");
  Enter("Sample\r");
  Enter("1");
  ASSERT_TRUE(Sees(" ITEM ADDITION "));
  Enter("Zucchini\r6\r\r");
  ASSERT_TRUE(Sees("Not saved. Try again? [Y/N]"));
  EXPECT_TRUE(Sees("    Save error 101"));
  EXPECT_TRUE(Sees("    (File too large)"));
  // Read once: the save has failed and asks what to do.
  EXPECT_EQ(FileBytes(Sample()), sampleBefore_);
  EXPECT_EQ(FilesIn(directory_.Path()), std::vector<std::string>{"Sample.DAT"}) << "no temporary file is left";

  session_.Type("n");
  ASSERT_TRUE(session_.WaitForText("1 change not saved")) << session_.Screen().Dump();
  EXPECT_TRUE(session_.Screen().Shows(" EDITING MENU ")) << session_.Screen().Dump();
  Enter("q");
  ASSERT_TRUE(session_.WaitForText("Drop 1 change? [Y/N]")) << session_.Screen().Dump();
  Enter("y");
  ASSERT_TRUE(main_menu::WaitUntilShown(session_)) << session_.Screen().Dump();
  EXPECT_EQ(FileBytes(Sample()), sampleBefore_);
}

// An item added to the store from a shopping list has nothing to keep it but
// the file: given up, and agreed to be dropped, it ends the program with the
// run-time error of a full disk.
TEST_F(FileSizeLimit, AnAdditionGivenUpEndsTheProgramWithTheErrorOfAFullDisk) {
  Enter("1");
  Enter("Sample\r");
  Enter("Zucchini\r\r");
  ASSERT_TRUE(session_.Screen().Shows(" QUESTIONABLE ITEMS ")) << session_.Screen().Dump();
  Enter("a6\r");
  ASSERT_TRUE(session_.WaitForText("Not saved. Try again? [Y/N]")) << session_.Screen().Dump();
  session_.Type("n");
  ASSERT_TRUE(session_.WaitForText("Drop it? [Y/N]")) << session_.Screen().Dump();
  session_.Type("y");
  const auto status = session_.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "still running\n" << Screen().Dump();
  EXPECT_EQ(status->ShellStatus(), 101) << status->Describe();
  EXPECT_TRUE(Sees("Runtime error 101 at SaveDataFile."));
  ExpectTerminalGivenBack(session_);
  // Read once: the program has ended.
  EXPECT_EQ(FileBytes(Sample()), sampleBefore_);
}

TEST_F(FileSizeLimit, APrintoutIsAPrinterFaultAndThePrinterFileKeepsWhatItHeld) {
  const std::string earlier = "\fan earlier printout\r\n";
  std::ofstream(Printer(), std::ios::binary) << earlier;
  Enter("2");
  Enter("Sample\r");
  Enter("p");
  // The message's last line, then the whole of it.
  ASSERT_TRUE(Sees("    The list was not printed. Press ENTER"));
  EXPECT_TRUE(Sees("Printer error 159 (File too large)"));
  // Read once: the printout has failed and says so.
  EXPECT_EQ(FileBytes(Printer()), earlier);
  Enter("\r");
  Enter("n");
  ASSERT_TRUE(main_menu::WaitUntilShown(session_)) << Screen().Dump();
  session_.Type("q");
  const auto status = session_.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->ShellStatus(), 0) << status->Describe();
  ExpectTerminalGivenBack(session_);
}

}  // namespace
}  // namespace basket::e2e
