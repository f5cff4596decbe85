// The notice of a save cut short that cannot be finished, since the store's
// file was written since: window 15 says so in the user's words, where what
// the save was writing is kept and that the store is as it was, in a window
// as high as its text; Enter puts the screen back, and the load goes on.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "screens/store_selection.h"
#include "support/left_redo_copy.h"
#include "support/screen_fixture.h"

namespace basket {
namespace {

using testing::TempDirectory;
using testing::TrimmedRow;

constexpr std::string_view kShop = "2\r\n \r\nMilk           3\r\nBread          1\r\n";
// Window 15's text region: columns 4 to 77, rows 9 to 15.
constexpr int kLeft = 4;
constexpr int kRight = 77;
constexpr int kTop = 9;
constexpr std::size_t kPathRoom = 74 - 2 - 2 - 2;  // less the indent, " ;" and the margin

// HOME for one test, as the notice shows the user's home as "~".
class ScopedHome {
 public:
  explicit ScopedHome(const std::filesystem::path& home) {
    if (const char* before = std::getenv("HOME")) before_ = before;
    ::setenv("HOME", home.c_str(), 1);
  }
  ~ScopedHome() {
    if (before_) {
      ::setenv("HOME", before_->c_str(), 1);
    } else {
      ::unsetenv("HOME");
    }
  }
  ScopedHome(const ScopedHome&) = delete;
  ScopedHome& operator=(const ScopedHome&) = delete;

 private:
  std::optional<std::string> before_;
};

class SaveCutShortTest : public testing::ScreenFixture {
 protected:
  static std::string NoticeRow(const ScreenMemory& screen, int row) {
    return TrimmedRow(screen, kTop - 1 + row, kLeft, kRight);
  }

  // A save of Shop cut short, and the file written by someone else since:
  // the copy's old bytes are not what the file holds.
  void LeaveASaveCutShortAndWrittenSince(const std::filesystem::path& stateFolder) {
    files.SetStateFolder(stateFolder);
    PutStore("Shop.DAT", kShop);
    testing::LeaveRedoCopy(files, folder / "Shop.DAT", "some old bytes", "some new bytes");
  }
  // Loads Shop for viewing, past the notice's Enter; the wait that shows the
  // notice.
  std::size_t LoadShop() {
    keys.PushLine("Shop");
    keys.PushLine("");  // the notice
    keys.PushKey('S');
    keys.PushLine("");
    keys.PushKey('N');
    SelectDataFile(app, '2');
    EXPECT_EQ(keys.PendingKeys(), 0u);
    EXPECT_EQ(StoreBytes("Shop.DAT"), kShop) << "nothing written from the copy";
    return WaitShowing("was cut short");
  }
  // The name the copy was kept under, the one entry of the state folder.
  static std::string KeptName(const std::filesystem::path& stateFolder) {
    const std::vector<std::string> entries = TempDirectory::EntriesOf(stateFolder);
    EXPECT_EQ(entries.size(), 1u);
    return entries.empty() ? "" : entries[0];
  }
};

TEST_F(SaveCutShortTest, TellsWhatWasKeptWhereAndThatTheStoreIsAsItWas) {
  const std::filesystem::path home = folder / "home";
  const ScopedHome homeForTheTest(home);
  LeaveASaveCutShortAndWrittenSince(home / "basketnavigator");
  const std::size_t told = LoadShop();
  const ScreenMemory& notice = ShownAt(told);

  EXPECT_TRUE(testing::Shows(notice, " SAVE CUT SHORT "));
  EXPECT_EQ(NoticeRow(notice, 1), "");
  EXPECT_EQ(NoticeRow(notice, 2), "  The last save of Shop was cut short and cannot be finished.");
  EXPECT_EQ(NoticeRow(notice, 3), "  What it was saving is kept in");
  const std::string kept = KeptName(home / "basketnavigator");
  EXPECT_TRUE(kept.ends_with(".kept")) << kept;
  const std::string shown = "~/basketnavigator/" + kept;
  if (shown.size() <= kPathRoom) {
    EXPECT_EQ(NoticeRow(notice, 4), "  " + shown + " ;");
  } else {  // a machine's name too long for the row: cut as in the next test
    EXPECT_EQ(NoticeRow(notice, 4).size(), 2 + kPathRoom + 2);
  }
  EXPECT_EQ(testing::ColourAt(notice, kLeft + 2, kTop + 3), 14) << "the path in yellow";
  EXPECT_EQ(NoticeRow(notice, 5), "  Shop is as it was.");
  EXPECT_EQ(NoticeRow(notice, 6), "");
  EXPECT_EQ(NoticeRow(notice, 7), "  Press ENTER to go on");
  EXPECT_EQ(TrimmedRow(notice, kTop + 7, kLeft - 1, kRight + 1).front(), '\xC0') << "the frame right under the text";
  EXPECT_FALSE(testing::Shows(ShownAt(told + 1), "SAVE CUT SHORT")) << "Enter puts the screen back";
  EXPECT_TRUE(testing::Shows(FirstShowing("Output to (S)creen or (P)rinter?"), "VIEWER SELECTION"));
}

// A path longer than its row keeps its beginning and the copy's name, with
// its middle cut, so that no row wraps onto the next.
TEST_F(SaveCutShortTest, APathTooLongForItsRowHasItsMiddleCut) {
  const std::filesystem::path stateFolder =
      folder / "a folder name long enough to push the kept copy past the end of its row" / "basketnavigator";
  LeaveASaveCutShortAndWrittenSince(stateFolder);
  const ScreenMemory& notice = ShownAt(LoadShop());
  const std::string row = NoticeRow(notice, 4);
  EXPECT_EQ(row.size(), 2 + kPathRoom + 2) << row;
  EXPECT_TRUE(row.starts_with("  " + folder.Path().string().substr(0, 12))) << row;
  EXPECT_NE(row.find("..."), std::string::npos) << row;
  EXPECT_TRUE(row.ends_with(".kept ;")) << row;
  EXPECT_EQ(NoticeRow(notice, 5), "  Shop is as it was.");
}

}  // namespace
}  // namespace basket
