// Another program holds the store's file locked while a load or a save waits
// for it: a row under the window in use says so while it waits, then STORE
// IN USE asks, over the window under it. N never ends the program: the
// editing menu keeps its changes unsaved, a new list and an addition to the
// store's list ask before the items typed are dropped (and N to that waits
// again), and a load goes back to the store's name.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "items/save_data_file.h"
#include "screens/editing_menu.h"
#include "screens/item_addition.h"
#include "screens/item_change.h"
#include "screens/new_list.h"
#include "screens/shopping_list.h"
#include "screens/store_selection.h"
#include "support/case_label.h"
#include "support/store_fixture.h"

namespace basket {
namespace {

using testing::DataFileBytes;
using testing::FileCall;
using testing::StoredItem;
using testing::TrimmedRow;

const std::vector<StoredItem> kShop = {{"Milk", 3}, {"Bread", 1}};

constexpr std::string_view kAsked = "Wait and try again? [Y/N]";
constexpr char kVertical = '\xB3';

class StoreInUseTest : public testing::StoreFixture {
 protected:
  // Another program locks the store's file: for itself, as a save does, or
  // shared, as a reader may.
  void HoldTheStore(int kind = LOCK_EX) {
    holder_ = ::open((folder / "Shop.DAT").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(holder_, kind | LOCK_NB), 0);
  }
  void LetGo() {
    if (holder_ >= 0) ::close(holder_);
    holder_ = -1;
  }
  // The other program lets go once a wait for a key shows the text, the
  // `times`-th time it does.
  void LetGoWhenShown(std::string text, int times = 1) {
    keys.ActAtEachWait([this, text = std::move(text), times, seen = 0](const ScreenMemory& screen) mutable {
      if (testing::Shows(screen, text) && ++seen == times) LetGo();
    });
  }
  void TearDown() override { LetGo(); }

  // How many questions showing the text were asked (each drops type-ahead
  // once, whatever keys it ignores after).
  [[nodiscard]] std::size_t TimesAsked(std::string_view text) const {
    return static_cast<std::size_t>(std::count_if(keys.Drops().begin(), keys.Drops().end(), [text](const auto& drop) {
      return testing::Shows(drop.screen, text);
    }));
  }

  void RunEditingMenu() {
    bool done = false;
    while (!done) EditingMenu(app, done, MasterCount, *shop);
  }

  int holder_ = -1;
};

TEST_F(StoreInUseTest, NAtTheEditingMenuKeepsTheChangesForTheNextSave) {
  LoadShop(kShop);
  HoldTheStore();
  keys.PushKeys("1Jam\r4\r\r");
  keys.AfterNextQuestion().PushKey('N');
  LetGoWhenShown("1 change not saved");
  keys.PushKeys("1\rQ");  // nothing added: the save takes Jam along
  RunEditingMenu();
  EXPECT_EQ(keys.PendingKeys(), 0u);
  EXPECT_EQ(ShopBytes(), DataFileBytes({{"Milk", 3}, {"Bread", 1}, {"Jam", 4}}));
  EXPECT_EQ(TimesAsked(kAsked), 1u);
  const std::size_t menu = WaitShowing("1 change not saved", WaitShowing(std::string(kAsked)));
  EXPECT_TRUE(testing::Shows(ShownAt(menu), " EDITING MENU "));
  EXPECT_TRUE(CursorAt(menu).visible) << "the cursor STORE IN USE hid is shown again";
  EXPECT_EQ(UnsavedChanges(*shop, app.lists.MasterList, MasterCount), 0);
}

TEST_F(StoreInUseTest, YWaitsAgainAndSavesOnceTheOtherProgramLetsGo) {
  LoadShop(kShop);
  HoldTheStore();
  // The other program lets go during the second wait, with its row shown.
  keys.ActAtEachPaint([this, paints = 0](const ScreenMemory&) mutable {
    if (++paints == 2) LetGo();
  });
  keys.PushKeys("Jam\r4\r\r");
  keys.AfterNextQuestion().PushKey('Y');
  AddItems(app, MasterCount, *shop, app.lists.MasterList);
  EXPECT_EQ(ShopBytes(), DataFileBytes({{"Milk", 3}, {"Bread", 1}, {"Jam", 4}}));
  EXPECT_EQ(TimesAsked(kAsked), 1u);
  ASSERT_EQ(keys.Paints().size(), 2u);
  EXPECT_TRUE(testing::Shows(keys.Paints()[1].frame.screen, "Waiting to save Shop")) << "Y shows what it waits for";
  EXPECT_FALSE(testing::Shows(keys.Paints()[1].frame.screen, " STORE IN USE "));
}

// The disk was full; the user frees space and tries again, and by then
// another program holds the store: while the save waits, the question the
// user answered is gone from the window above the row.
TEST_F(StoreInUseTest, AQuestionAnsweredIsGoneWhileTheSaveWaits) {
  LoadShop(kShop);
  files.FailOn(FileCall::kRename, ENOSPC);
  keys.ActAtEachWait([this](const ScreenMemory& screen) {
    if (holder_ < 0 && testing::Shows(screen, "Not saved. Try again?")) HoldTheStore();
  });
  keys.ActAtEachPaint([this](const ScreenMemory&) { LetGo(); });
  keys.PushKeys("Jam\r4\r\r");
  keys.AfterNextQuestion().PushKey('Y');
  AddItems(app, MasterCount, *shop, app.lists.MasterList);
  EXPECT_EQ(ShopBytes(), DataFileBytes({{"Milk", 3}, {"Bread", 1}, {"Jam", 4}}));
  ASSERT_EQ(keys.Paints().size(), 1u);
  const ScreenMemory& waiting = keys.Paints().front().frame.screen;
  EXPECT_EQ(testing::Rectangle(waiting, 22, 11, 58, 14), std::vector<std::string>(4, ""));
  EXPECT_TRUE(testing::Shows(waiting, "Waiting to save Shop"));
}

// The places that have nothing to keep the items typed but their save.
struct TypedItemsCase {
  std::string label;
  std::function<void(App&, int&, StoreFile&)> run;
  std::string typed;        // up to the save
  std::string afterSaved;   // the keys the screen takes after the save
  std::string afterDropped; // and after the items were dropped
  std::vector<StoredItem> saved;
  std::vector<std::string> dropQuestion;  // window 18's rows of text
  friend void PrintTo(const TypedItemsCase& each, std::ostream* out) { *out << each.label; }
};

class TypedItemsTest : public StoreInUseTest, public ::testing::WithParamInterface<TypedItemsCase> {
 protected:
  void Run() { GetParam().run(app, MasterCount, *shop); }
  // Window 18's text rows at the wait that shows its question.
  [[nodiscard]] std::vector<std::string> DropQuestionShown() const {
    const std::size_t wait = WaitShowing(GetParam().dropQuestion.back());
    int top = 1;
    while (top < 25 && TrimmedRow(ShownAt(wait), top).find(" NOT SAVED ") == std::string::npos) ++top;
    std::vector<std::string> rows;
    for (int row = top + 2; rows.size() < GetParam().dropQuestion.size(); ++row) {
      const std::string text = TrimmedRow(ShownAt(wait), row, 22, 58);
      if (!text.empty()) rows.push_back(text);
    }
    return rows;
  }
};

TEST_P(TypedItemsTest, YToDroppingThemLeavesTheFileAsItWas) {
  const TypedItemsCase& c = GetParam();
  LoadShop(kShop);
  HoldTheStore();
  keys.PushKeys(c.typed);
  keys.AfterNextQuestion().PushKey('N');
  keys.AfterNextQuestion().PushKey('Y');
  keys.PushKeys(c.afterDropped);
  Run();
  EXPECT_EQ(keys.PendingKeys(), 0u);
  EXPECT_EQ(ShopBytes(), stored);
  EXPECT_EQ(MasterCount, 2) << "nothing added to the store's list in memory";
  EXPECT_EQ(TimesAsked(kAsked), 1u);
  EXPECT_EQ(DropQuestionShown(), c.dropQuestion);
  EXPECT_FALSE(CursorAt(WaitShowing(c.dropQuestion.back())).visible);
}

TEST_P(TypedItemsTest, NToDroppingThemWaitsAgainAndAsksAgain) {
  const TypedItemsCase& c = GetParam();
  LoadShop(kShop);
  HoldTheStore();
  keys.PushKeys(c.typed);
  keys.AfterNextQuestion().PushKey('N');
  keys.AfterNextQuestion().PushKey('N');
  LetGoWhenShown(std::string(kAsked), 2);
  keys.AfterNextQuestion().PushKey('Y');
  keys.PushKeys(c.afterSaved);
  Run();
  EXPECT_EQ(keys.PendingKeys(), 0u);
  EXPECT_EQ(ShopBytes(), DataFileBytes(c.saved));
  EXPECT_EQ(TimesAsked(kAsked), 2u);
  // The third save finds the lock gone and does not wait.
  ASSERT_EQ(keys.Paints().size(), 2u) << "the row under the window at each wait";
  EXPECT_GT(keys.Paints()[1].afterWaits, WaitShowing(c.dropQuestion.back()))
      << "the second wait follows the question";
}

INSTANTIATE_TEST_SUITE_P(
    Places, TypedItemsTest,
    ::testing::Values(
        TypedItemsCase{"NewList", [](App& app, int&, StoreFile& store) { CreateNewList(app, store); },
                       "Jam\r4\rTea\r2\r\r", "", "", {{"Jam", 4}, {"Tea", 2}},
                       {"  Not saved yet: the 2 items you", "  typed. N tries again to save", "  them.",
                        "  Drop them? [Y/N]"}},
        // Dropped, the item is shown again with its choices; I ignores it.
        TypedItemsCase{"AddToMaster",
                       [](App& app, int& count, StoreFile& store) {
                         EnterShoppingList(app, count, app.lists.MasterList, store);
                       },
                       "Jam\r\rA4\r", "\rPN", "I\rPN", {{"Milk", 3}, {"Bread", 1}, {"Jam", 4}},
                       {"  Not saved yet: the item you", "  typed. N tries again to save it.", "  Drop it? [Y/N]"}}),
    testing::CaseLabel());

TEST_F(StoreInUseTest, NAtALoadGoesBackToTheStoresName) {
  PutStore("Shop.DAT", DataFileBytes(kShop));
  HoldTheStore();
  keys.PushLine("Shop");
  keys.AfterNextQuestion().PushKey('N');
  keys.PushLine("");
  SelectDataFile(app, '2');
  EXPECT_EQ(keys.PendingKeys(), 0u);
  const std::size_t asked = WaitShowing(std::string(kAsked));
  EXPECT_TRUE(testing::Shows(ShownAt(asked + 1), "Enter the Name of the DataFile to be Used"));
  EXPECT_FALSE(testing::Shows(ShownAt(asked + 1), "in use"));
}

// STORE IN USE over each window a save or a load may wait under: as wide as
// it, its bottom frame on that window's, so that both its sides run on in
// the window's sides and no frame is cut; the cursor hidden while it asks
// and shown again after.
class StoreInUsePlaceTest;

struct PlaceCase {
  std::string label;
  void (StoreInUsePlaceTest::*run)();
  int left;  // the frame columns of the window under it
  int right;
  int bottom;
  std::vector<std::string> text;
  friend void PrintTo(const PlaceCase& each, std::ostream* out) { *out << each.label; }
};

class StoreInUsePlaceTest : public StoreInUseTest, public ::testing::WithParamInterface<PlaceCase> {
 public:
  void EditingMenuAddition() {
    LoadShop(kShop);
    HoldTheStore();
    keys.PushKeys("1Jam\r4\r\r");
    keys.AfterNextQuestion().PushKey('N');
    keys.PushKeys("Q");
    keys.AfterNextQuestion().PushKey('Y');
    RunEditingMenu();
  }
  void AdditionToMaster() {
    LoadShop(kShop);
    HoldTheStore();
    LetGoWhenShown(std::string(kAsked));
    keys.PushKeys("Jam\r\rA4\r");
    keys.AfterNextQuestion().PushKey('Y');
    keys.PushKeys("\rPN");
    EnterShoppingList(app, MasterCount, app.lists.MasterList, *shop);
  }
  void NewList() {
    LoadShop(kShop);
    HoldTheStore();
    keys.PushKeys("Jam\r4\r\r");
    keys.AfterNextQuestion().PushKey('N');
    keys.AfterNextQuestion().PushKey('Y');
    CreateNewList(app, *shop);
  }
  void Load() {
    PutStore("Shop.DAT", DataFileBytes(kShop));
    HoldTheStore();
    LetGoWhenShown(std::string(kAsked));
    keys.PushLine("Shop");
    keys.AfterNextQuestion().PushKey('Y');
    keys.PushKeys("Q");
    SelectDataFile(app, '3');
  }
};

TEST_P(StoreInUsePlaceTest, StandsOnTheWindowUnderItAndHidesTheCursor) {
  const PlaceCase& c = GetParam();
  (this->*c.run)();
  const std::size_t wait = WaitShowing(std::string(kAsked));
  const ScreenMemory& asked = ShownAt(wait);
  const int top = c.bottom - static_cast<int>(c.text.size()) - 3;
  const std::string title = TrimmedRow(asked, top, c.left, c.right);
  EXPECT_EQ(title.front(), '\xDA');
  EXPECT_EQ(title.back(), '\xBF');
  EXPECT_NE(title.find(" STORE IN USE "), std::string::npos) << title;
  for (int row = top + 1; row < c.bottom; ++row) {
    EXPECT_EQ(testing::RowText(asked, row, c.left, c.left), std::string(1, kVertical)) << "row " << row;
    EXPECT_EQ(testing::RowText(asked, row, c.right, c.right), std::string(1, kVertical)) << "row " << row;
  }
  const std::string bottom = TrimmedRow(asked, c.bottom, c.left, c.right);
  EXPECT_EQ(bottom, "\xC0" + std::string(static_cast<std::size_t>(c.right - c.left - 1), '\xC4') + "\xD9");
  std::vector<std::string> text;
  for (int row = top + 2; row < top + 2 + static_cast<int>(c.text.size()); ++row) {
    text.push_back(TrimmedRow(asked, row, c.left + 1, c.right - 1));
  }
  EXPECT_EQ(text, c.text);
  EXPECT_FALSE(CursorAt(wait).visible);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, StoreInUsePlaceTest,
    ::testing::Values(
        // Window 9, columns 21 to 59, rows 10 to 15.
        PlaceCase{"EditingMenu", &StoreInUsePlaceTest::EditingMenuAddition, 21, 59, 15,
                  {"  Shop is in use by another", "  program, so your changes cannot", "  be saved yet.",
                   "  N keeps them unsaved for now.", "", "  Wait and try again? [Y/N]"}},
        // Window 6, rows 10 to 18.
        PlaceCase{"AddToMaster", &StoreInUsePlaceTest::AdditionToMaster, 21, 59, 18,
                  {"  Shop is in use by another", "  program, so the item you typed", "  cannot be saved yet.",
                   "  N asks whether to drop it.", "", "  Wait and try again? [Y/N]"}},
        // The bare screen, where window 4 stood.
        PlaceCase{"NewList", &StoreInUsePlaceTest::NewList, 21, 59, 17,
                  {"  Shop is in use by another", "  program, so the item you typed", "  cannot be saved yet.",
                   "  N asks whether to drop it.", "", "  Wait and try again? [Y/N]"}},
        // Window 3, columns 15 to 65, rows 10 to 15.
        PlaceCase{"Load", &StoreInUsePlaceTest::Load, 15, 65, 15,
                  {"  Shop is in use by another program, so it", "  cannot be opened yet.",
                   "  N goes back to the store's name.", "", "  Wait and try again? [Y/N]"}}),
    testing::CaseLabel());

// While a load or a save waits, the row under the window in use says so: it
// is painted before the first pause of the wait, and gone once the wait
// is over (here the other program lets go as soon as it is painted, so the
// save or the load goes through without a question).
class WaitingLineTest;

struct WaitingCase {
  std::string label;
  void (WaitingLineTest::*run)();
  int kind;  // the other program's lock
  int row;
  std::string line;
  friend void PrintTo(const WaitingCase& each, std::ostream* out) { *out << each.label; }
};

class WaitingLineTest : public StoreInUseTest, public ::testing::WithParamInterface<WaitingCase> {
 public:
  void AddItems() {
    keys.PushKeys("Jam\r4\r\r");
    basket::AddItems(app, MasterCount, *shop, app.lists.MasterList);
  }
  void ChangeItem() {
    keys.PushKeys("Milk\rOat milk\r5\r\r");
    basket::ChangeItem(app, MasterCount, *shop, app.lists.MasterList);
  }
  void NewList() {
    keys.PushKeys("Jam\r4\r\r");
    CreateNewList(app, *shop);
  }
  void AddToMaster() {
    keys.PushKeys("Jam\r\rA4\r\rPN");
    EnterShoppingList(app, MasterCount, app.lists.MasterList, *shop);
  }
  void Load() {
    keys.PushKeys("Shop\rQ");
    SelectDataFile(app, '3');
  }
  // The file read again as the user agrees to replace it with a new list.
  void AgreeToReplace() {
    keys.PushLine("Shop");
    keys.AfterNextQuestion().PushKeys("YJam\r4\r\r");
    SelectDataFile(app, '4');
  }
};

TEST_P(WaitingLineTest, IsPaintedBeforeTheWaitAndGoesWithIt) {
  const WaitingCase& c = GetParam();
  LoadShop(kShop);
  HoldTheStore(c.kind);
  std::size_t pausesBefore = 1;
  keys.ActAtEachPaint([&](const ScreenMemory&) {
    pausesBefore = static_cast<std::size_t>(std::count(files.Calls().begin(), files.Calls().end(), FileCall::kPause));
    LetGo();
  });
  (this->*c.run)();
  EXPECT_EQ(keys.PendingKeys(), 0u);
  EXPECT_EQ(TimesAsked(kAsked), 0u);
  ASSERT_EQ(keys.Paints().size(), 1u);
  EXPECT_EQ(pausesBefore, 0u) << "painted before the wait's first pause";
  const HeadlessBackend::PaintedFrame& painted = keys.Paints().front();
  EXPECT_EQ(testing::RowText(painted.frame.screen, c.row), c.line);
  EXPECT_EQ(testing::ColourAt(painted.frame.screen, 32, c.row), 14) << "the store's name in yellow";
  EXPECT_EQ(testing::ColourAt(painted.frame.screen, 20, c.row), 15);
  EXPECT_FALSE(painted.frame.cursor.visible);
  EXPECT_FALSE(testing::Shows(painted.frame.screen, "[Y/N]")) << "no question answered stays on the screen";
  if (painted.afterWaits < keys.Frames().size()) {
    EXPECT_FALSE(testing::Shows(ShownAt(painted.afterWaits), "Waiting to")) << "gone at the next screen";
  }
  EXPECT_FALSE(testing::Shows(program.screen, "Waiting to"));
  EXPECT_TRUE(app.console.Cursor().visible) << "the cursor as it was";
}

std::string Centred(std::string_view text) {
  const std::size_t left = (80 - text.size()) / 2;
  return std::string(left, ' ') + std::string(text) + std::string(80 - left - text.size(), ' ');
}

const std::string kSaving = Centred("Waiting to save Shop: another program is saving it...");
const std::string kOpen = Centred("Waiting to save Shop: another program has it open...");

INSTANTIATE_TEST_SUITE_P(
    Places, WaitingLineTest,
    ::testing::Values(
        // Under window 9, rows 10 to 15.
        WaitingCase{"AddItems", &WaitingLineTest::AddItems, LOCK_EX, 16, kSaving},
        WaitingCase{"AddItemsWhileAnotherReads", &WaitingLineTest::AddItems, LOCK_SH, 16, kOpen},
        // Under window 12, rows 9 to 16.
        WaitingCase{"ChangeItem", &WaitingLineTest::ChangeItem, LOCK_EX, 17, kSaving},
        // Under where window 4 stood, rows 10 to 15.
        WaitingCase{"NewList", &WaitingLineTest::NewList, LOCK_SH, 16, kOpen},
        // Under window 6, rows 10 to 18.
        WaitingCase{"AddToMaster", &WaitingLineTest::AddToMaster, LOCK_EX, 19, kSaving},
        // Under window 3, rows 10 to 15; a shared lock lets a load through.
        WaitingCase{"Load", &WaitingLineTest::Load, LOCK_EX, 16,
                    Centred("Waiting to open Shop: another program is saving it...")},
        WaitingCase{"AgreeingToReplace", &WaitingLineTest::AgreeToReplace, LOCK_EX, 16,
                    Centred("Waiting to open Shop: another program is saving it...")}),
    testing::CaseLabel());

}  // namespace
}  // namespace basket
