// The screens of a save that meets another program's work: the notice that
// the store had been changed elsewhere and this run's changes were applied to
// it, the conflict window and its choices, the question when the store stays
// in use, and a new list's replace question asked again. Each is a pop-up
// that puts the screen back.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "screens/item_addition.h"
#include "screens/item_change.h"
#include "screens/save_with_retry.h"
#include "screens/store_selection.h"
#include "support/case_label.h"
#include "support/store_fixture.h"

namespace basket {
namespace {

using testing::ColourAt;
using testing::DataFileBytes;
using testing::StoredItem;
using testing::TrimmedRow;

const std::vector<StoredItem> kShop = {{"Milk", 3}, {"Bread", 1}};

// Window 14's text region: columns 12 to 69, rows 8 to 18.
std::string ChangedRow(const ScreenMemory& screen, int row) { return TrimmedRow(screen, 7 + row, 12, 69); }

std::vector<StoredItem> Numbered(int count) {
  std::vector<StoredItem> items;
  for (int i = 1; i <= count; ++i) items.push_back({"Item " + std::to_string(i), 1});
  return items;
}

class StoreChangedTest : public testing::StoreFixture {
 protected:
  // Another program writes the store while this run works on it.
  void AnotherProgramWrites(std::string_view bytes) const { PutStore("Shop.DAT", bytes); }
  void AnotherProgramWrites(const std::vector<StoredItem>& items) const { AnotherProgramWrites(DataFileBytes(items)); }
  [[nodiscard]] std::vector<StoredItem> MasterItems() const {
    std::vector<StoredItem> items;
    for (int i = 1; i <= MasterCount; ++i) {
      std::string name = app.lists.MasterList[i].Name.str();
      name.erase(name.find_last_not_of(' ') + 1);
      items.push_back({name, app.lists.MasterList[i].Aisle});
    }
    return items;
  }
};

TEST_F(StoreChangedTest, AnotherProgramsAdditionIsKeptAndTheUserIsTold) {
  LoadShop(kShop);
  AnotherProgramWrites({{"Milk", 3}, {"Bread", 1}, {"Tea", 2}});
  keys.PushKeys("Jam\r4\r\r");
  keys.PushKeys("\r");  // the notice
  AddItems(app, MasterCount, *shop, app.lists.MasterList);
  EXPECT_EQ(keys.PendingKeys(), 0u);
  const std::vector<StoredItem> merged = {{"Milk", 3}, {"Bread", 1}, {"Tea", 2}, {"Jam", 4}};
  EXPECT_EQ(ShopBytes(), DataFileBytes(merged));
  EXPECT_EQ(MasterItems(), merged) << "the list in memory is the merged list";

  const ScreenMemory& told = FirstShowing("had been changed by another program.");
  EXPECT_NE(TrimmedRow(told, 7, 11, 70).find(" STORE CHANGED "), std::string::npos) << "the window's title";
  EXPECT_EQ(ChangedRow(told, 2), "  Shop.DAT had been changed by another program.");
  EXPECT_EQ(ChangedRow(told, 3), "  This run's changes were applied to it as it was:");
  EXPECT_EQ(ChangedRow(told, 4), "  1 added, 0 changed, 0 deleted.");
  EXPECT_EQ(ChangedRow(told, 6), "  Press ENTER to go on");
  EXPECT_EQ(ColourAt(told, 14, 9), 14) << "the store's name in yellow";
}

TEST_F(StoreChangedTest, AChangeBothProgramsMadeToOneItemIsShownAndKKeepsThisRuns) {
  LoadShop(kShop);
  AnotherProgramWrites({{"Milk", 3}, {"Rye bread", 2}});
  keys.PushKeys("Bread\rWhite bread\r4\r\r");
  keys.PushKeys("xK");  // x is no choice
  keys.PushKeys("\r");  // the notice
  ChangeItem(app, MasterCount, *shop, app.lists.MasterList);
  EXPECT_EQ(keys.PendingKeys(), 0u);
  EXPECT_EQ(ShopBytes(), DataFileBytes({{"Milk", 3}, {"Rye bread", 2}, {"White bread", 4}}));
  EXPECT_EQ(MasterCount, 3);

  const std::size_t wait = WaitShowing("was changed by another program meanwhile.");
  const ScreenMemory& asked = ShownAt(wait);
  EXPECT_EQ(ChangedRow(asked, 2), "  Shop.DAT was changed by another program meanwhile.");
  EXPECT_EQ(ChangedRow(asked, 4), "  This run changed Bread, aisle 1,");
  EXPECT_EQ(ChangedRow(asked, 5), "  to White bread, aisle 4;");
  EXPECT_EQ(ChangedRow(asked, 6), "  the file no longer has it.");
  EXPECT_EQ(ChangedRow(asked, 8), "     (K)eep this run's change");
  EXPECT_EQ(ChangedRow(asked, 9), "     (L)eave the file as it is");
  EXPECT_EQ(ChangedRow(asked, 11), "  Conflict 1 of 1               Your Selection -->");
  EXPECT_EQ(ColourAt(asked, 18, 15), 14) << "K in yellow";
  EXPECT_EQ(ColourAt(asked, 31, 11), 14) << "the item's name in yellow";
  EXPECT_EQ(ColourAt(asked, 23, 13), 12) << "\"no longer\" in light red";
  EXPECT_EQ(CursorAt(wait), (CursorState{63, 18, true}));
  EXPECT_EQ(testing::Rectangle(ShownAt(wait + 1), 1, 1, 80, 25), testing::Rectangle(asked, 1, 1, 80, 25))
      << "an ignored key changes nothing";
}

TEST_F(StoreChangedTest, LLeavesTheOtherProgramsChangeAndDropsThisRunsWithTheUsersWord) {
  LoadShop(kShop);
  AnotherProgramWrites({{"Milk", 3}, {"Rye bread", 2}});
  keys.PushKeys("Bread\rWhite bread\r4\r\rL\r");
  ChangeItem(app, MasterCount, *shop, app.lists.MasterList);
  EXPECT_EQ(keys.PendingKeys(), 0u);
  EXPECT_EQ(ShopBytes(), DataFileBytes({{"Milk", 3}, {"Rye bread", 2}}));
  EXPECT_EQ(MasterItems(), (std::vector<StoredItem>{{"Milk", 3}, {"Rye bread", 2}}));
}

struct WholeFileCase {
  std::string label;
  std::string otherProgramWrote;
  std::string reason;  // row 5 of the window
  char choice;
  std::string afterwards;  // the file once the screen is done
  friend void PrintTo(const WholeFileCase& each, std::ostream* out) { *out << each.label; }
};

class WholeFileConflictTest : public StoreChangedTest, public ::testing::WithParamInterface<WholeFileCase> {};

TEST_P(WholeFileConflictTest, ShowsWhyAndDoesWhatTheUserChose) {
  const WholeFileCase& c = GetParam();
  LoadShop(kShop);
  AnotherProgramWrites(c.otherProgramWrote);
  keys.PushKeys("Jam\r4\r\r");
  keys.PushKey(static_cast<std::uint8_t>(c.choice));
  if (c.choice == 'D') keys.PushKeys("\r");  // the notice of the merge that followed
  AddItems(app, MasterCount, *shop, app.lists.MasterList);
  EXPECT_EQ(keys.PendingKeys(), 0u);
  EXPECT_EQ(ShopBytes(), c.afterwards);
  const ScreenMemory& asked = FirstShowing("was changed by another program meanwhile.");
  EXPECT_EQ(ChangedRow(asked, 5), c.reason);
}

const std::string kThisRunsList = DataFileBytes({{"Milk", 3}, {"Bread", 1}, {"Jam", 4}});
const std::string kBadNumber = "2\r\n \r\nMilk           3x\r\n";

INSTANTIATE_TEST_SUITE_P(
    Files, WholeFileConflictTest,
    ::testing::Values(
        WholeFileCase{"UnloadableReplaced", kBadNumber, "  a number in it is not an integer.", 'R', kThisRunsList},
        WholeFileCase{"UnloadableLeftUnsaved", kBadNumber, "  a number in it is not an integer.", 'L', kBadNumber},
        WholeFileCase{"OverTheItemCountReplaced", "301\r\n \r\n", "  it holds over 300 items.", 'R', kThisRunsList},
        WholeFileCase{"PastTheCapacityReplaced", DataFileBytes(Numbered(MaxItems)),
                      "  301 items, 1 more than the 300 it can hold.", 'R', kThisRunsList},
        WholeFileCase{"PastTheCapacityAdditionsDropped", DataFileBytes(Numbered(MaxItems)),
                      "  301 items, 1 more than the 300 it can hold.", 'D', DataFileBytes(Numbered(MaxItems))}),
    testing::CaseLabel());

TEST_F(StoreChangedTest, TryAgainReadsTheFileAgainOnceItIsMended) {
  LoadShop(kShop);
  AnotherProgramWrites(kBadNumber);
  keys.ActAtEachWait([this](const ScreenMemory& screen) {
    if (testing::Shows(screen, "cannot be merged")) AnotherProgramWrites({{"Milk", 3}, {"Bread", 1}, {"Tea", 2}});
  });
  keys.PushKeys("Jam\r4\r\rT\r");
  AddItems(app, MasterCount, *shop, app.lists.MasterList);
  EXPECT_EQ(keys.PendingKeys(), 0u);
  EXPECT_EQ(ShopBytes(), DataFileBytes({{"Milk", 3}, {"Bread", 1}, {"Tea", 2}, {"Jam", 4}}));
}

// Another program holds the store locked past the wait: the question comes
// over the screen, which comes back as it was.
class StoreInUseTest : public StoreChangedTest {
 protected:
  void HoldTheStore() {
    holder_ = ::open((folder / "Shop.DAT").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(holder_, LOCK_EX | LOCK_NB), 0);
  }
  void LetGo() {
    if (holder_ >= 0) ::close(holder_);
    holder_ = -1;
  }
  void TearDown() override { LetGo(); }

  int holder_ = -1;
};

TEST_F(StoreInUseTest, YTriesAgainOnceTheOtherProgramLetsGo) {
  LoadShop(kShop);
  HoldTheStore();
  keys.ActAtEachWait([this](const ScreenMemory& screen) {
    if (testing::Shows(screen, "The store is in use; try again?")) LetGo();
  });
  keys.PushKeys("Jam\r4\r\rY");
  AddItems(app, MasterCount, *shop, app.lists.MasterList);
  EXPECT_EQ(ShopBytes(), DataFileBytes({{"Milk", 3}, {"Bread", 1}, {"Jam", 4}}));
  const std::size_t wait = WaitShowing("The store is in use; try again?");
  const ScreenMemory& asked = ShownAt(wait);
  // Window 16: columns 20 to 60, rows 13 to 17, over window 9 (rows 10 to 15).
  EXPECT_EQ(TrimmedRow(asked, 15, 21, 59), " The store is in use; try again? [Y/N]");
  EXPECT_EQ(TrimmedRow(asked, 13, 20, 60).find(" STORE IN USE "), 13u);
  EXPECT_NE(TrimmedRow(asked, 10, 21, 59).find(" ITEM ADDITION "), std::string::npos) << "window 9 is still above it";
  EXPECT_EQ(TrimmedRow(asked, 12, 22, 58), "        ITEM  :") << "and its prompt";
}

TEST_F(StoreInUseTest, NGivesUpWithRunTimeError32AndTheFileAsItWas) {
  LoadShop(kShop);
  HoldTheStore();
  keys.PushKeys("Jam\r4\r\rN");
  try {
    AddItems(app, MasterCount, *shop, app.lists.MasterList);
    ADD_FAILURE() << "giving up was taken as a save";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Message(), "Runtime error 32 at SaveDataFile.");
  }
  EXPECT_EQ(ShopBytes(), stored);
}

TEST_F(StoreInUseTest, ALoadAsksTooAndNGoesBackToThePrompt) {
  PutStore("Shop.DAT", DataFileBytes(kShop));
  HoldTheStore();
  keys.PushLine("Shop");
  keys.PushKey('N');
  keys.PushLine("");
  SelectDataFile(app, '2');
  EXPECT_EQ(keys.PendingKeys(), 0u);
  const std::size_t asked = WaitShowing("The store is in use; try again?");
  EXPECT_TRUE(testing::Shows(ShownAt(asked + 1), "Enter the Name of the DataFile to be Used"));
  EXPECT_FALSE(testing::Shows(ShownAt(asked + 1), "in use"));
}

// A new list replaces only the file the user agreed to replace: one that
// another program wrote while the list was typed is asked about again.
class ReplaceAgainTest : public testing::ScreenFixture {
 protected:
  // Another program writes Corner.DAT at the first item's prompt.
  void WhileTyping(std::string bytes) {
    keys.ActAtEachWait([this, written = false, file = std::move(bytes)](const ScreenMemory& screen) mutable {
      if (!written && testing::Shows(screen, "ITEM  :")) {
        PutStore("Corner.DAT", file);
        written = true;
      }
    });
  }
  // The question at the save, after the list was typed.
  [[nodiscard]] std::size_t AskedAtTheSave() const {
    return WaitShowing("The DataFile exists. Replace it? [Y/N]", WaitShowing("ITEM  :"));
  }
};

const std::string kTheirs = DataFileBytes({{"Theirs", 9}});

struct ReplaceAgainCase {
  std::string label;
  std::optional<std::string> before;  // the file when the name is typed
  char answer;                        // at the save
  std::string afterwards;
  friend void PrintTo(const ReplaceAgainCase& each, std::ostream* out) { *out << each.label; }
};

class ReplaceAgainCaseTest : public ReplaceAgainTest, public ::testing::WithParamInterface<ReplaceAgainCase> {};

TEST_P(ReplaceAgainCaseTest, AsksAgainAndReplacesOnlyOnY) {
  const ReplaceAgainCase& c = GetParam();
  if (c.before) PutStore("Corner.DAT", *c.before);
  WhileTyping(kTheirs);
  keys.PushLine("Corner");
  if (c.before) keys.PushKey('Y');  // the question at the prompt
  keys.PushKeys("Tea\r4\r\r");
  keys.PushKey(static_cast<std::uint8_t>(c.answer));
  SelectDataFile(app, '4');
  EXPECT_EQ(keys.PendingKeys(), 0u);
  EXPECT_EQ(StoreBytes("Corner.DAT"), c.afterwards);
  const ScreenMemory& again = ShownAt(AskedAtTheSave());
  EXPECT_EQ(TrimmedRow(again, 13), "    The DataFile exists. Replace it? [Y/N]");
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ReplaceAgainCaseTest,
    ::testing::Values(
        ReplaceAgainCase{"ChangedSinceTheQuestionY", DataFileBytes({{"Old", 1}}), 'Y', DataFileBytes({{"Tea", 4}})},
        ReplaceAgainCase{"ChangedSinceTheQuestionN", DataFileBytes({{"Old", 1}}), 'N', kTheirs},
        ReplaceAgainCase{"NoFileAtTheQuestionOneSinceN", std::nullopt, 'N', kTheirs}),
    testing::CaseLabel());

TEST_F(ReplaceAgainTest, TheFileAgreedToIsReplacedWithoutAskingAgain) {
  PutStore("Corner.DAT", DataFileBytes({{"Old", 1}}));
  keys.PushLine("Corner");
  keys.PushKey('Y');
  keys.PushKeys("Tea\r4\r\r");
  SelectDataFile(app, '4');
  EXPECT_EQ(keys.PendingKeys(), 0u);
  EXPECT_EQ(StoreBytes("Corner.DAT"), DataFileBytes({{"Tea", 4}}));
}

}  // namespace
}  // namespace basket
