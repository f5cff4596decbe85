// Keys typed before a question that could lose work never answer it: at each
// such question, a key typed ahead that would answer it one way is dropped,
// and the key typed once the question is shown answers it the other way.
// Each case ends with the file as that answer leaves it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "screens/item_addition.h"
#include "screens/item_change.h"
#include "screens/store_selection.h"
#include "support/case_label.h"
#include "support/store_fixture.h"

namespace basket {
namespace {

using testing::DataFileBytes;
using testing::StoredItem;

const std::vector<StoredItem> kShop = {{"Milk", 3}, {"Bread", 1}};

std::vector<StoredItem> Numbered(int count) {
  std::vector<StoredItem> items;
  for (int i = 1; i <= count; ++i) items.push_back({"Item " + std::to_string(i), 1});
  return items;
}

class TypeAheadTest;
using Step = void (TypeAheadTest::*)();

struct QuestionCase {
  std::string label;
  Step arrange;  // what meets the save before the keys are typed, if anything
  Step runScreen;
  std::string typedAhead;  // the keys up to the question, and one that would answer it
  std::string question;    // on the screen when the keys typed ahead are dropped
  std::string answer;      // typed once the question is shown, with what follows it
  std::optional<std::vector<StoredItem>> afterwards;  // none: the store as it was
  friend void PrintTo(const QuestionCase& each, std::ostream* out) { *out << each.label; }
};

const std::vector<StoredItem> kTheirs = {{"Milk", 3}, {"Rye bread", 2}};

class TypeAheadTest : public testing::StoreFixture, public ::testing::WithParamInterface<QuestionCase> {
 public:
  void NothingMore() {}
  void TheDiskIsFullOnce() { files.FailOn(testing::FileCall::kRename, ENOSPC, 0, 1); }
  void AnotherProgramChangesTheBread() { PutStore("Shop.DAT", DataFileBytes(kTheirs)); }
  void AnotherProgramFillsTheStore() { PutStore("Shop.DAT", DataFileBytes(Numbered(MaxItems))); }
  // Another program holds the store locked until the question is asked.
  void AnotherProgramHoldsTheStore() {
    holder_ = ::open((folder / "Shop.DAT").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(holder_, LOCK_EX | LOCK_NB), 0);
    keys.ActAtEachWait([this](const ScreenMemory& screen) {
      if (testing::Shows(screen, "Wait and try again? [Y/N]")) LetGo();
    });
  }

  void CreateANewList() { SelectDataFile(app, '4'); }
  void AddItems() { basket::AddItems(app, MasterCount, *shop, app.lists.MasterList); }
  void ChangeItem() { basket::ChangeItem(app, MasterCount, *shop, app.lists.MasterList); }

 protected:
  void TearDown() override { LetGo(); }

 private:
  void LetGo() {
    if (holder_ >= 0) ::close(holder_);
    holder_ = -1;
  }
  int holder_ = -1;
};

TEST_P(TypeAheadTest, NeverAnswersTheQuestion) {
  const QuestionCase& c = GetParam();
  LoadShop(kShop);
  (this->*c.arrange)();
  keys.PushKeys(c.typedAhead);
  keys.AfterNextQuestion().PushKeys(c.answer);
  (this->*c.runScreen)();
  EXPECT_EQ(keys.PendingKeys(), 0u);
  EXPECT_EQ(ShopBytes(), c.afterwards ? DataFileBytes(*c.afterwards) : stored);
  ASSERT_EQ(keys.Drops().size(), 1u);
  EXPECT_TRUE(testing::Shows(keys.Drops().front().screen, c.question)) << "dropped once the question was shown";
  EXPECT_GE(keys.DroppedKeys(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Questions, TypeAheadTest,
    ::testing::Values(
        // The store's name and the first item typed quickly at Create a New List.
        QuestionCase{"ReplaceItAnsweredN", &TypeAheadTest::NothingMore, &TypeAheadTest::CreateANewList,
                     "Shop\rYogurt\r", "The DataFile exists. Replace it?", "N\r", std::nullopt},
        QuestionCase{"ReplaceItAnsweredY", &TypeAheadTest::NothingMore, &TypeAheadTest::CreateANewList,
                     "Shop\rYogurt\r", "The DataFile exists. Replace it?", "YTea\r4\r\r",
                     std::vector<StoredItem>{{"Tea", 4}}},
        QuestionCase{"NotSavedTryAgain", &TypeAheadTest::TheDiskIsFullOnce, &TypeAheadTest::AddItems,
                     "Tea\r4\r\rN", "Not saved. Try again?", "Y",
                     std::vector<StoredItem>{{"Milk", 3}, {"Bread", 1}, {"Tea", 4}}},
        QuestionCase{"StoreInUse", &TypeAheadTest::AnotherProgramHoldsTheStore, &TypeAheadTest::AddItems,
                     "Tea\r4\r\rN", "Wait and try again? [Y/N]", "Y",
                     std::vector<StoredItem>{{"Milk", 3}, {"Bread", 1}, {"Tea", 4}}},
        QuestionCase{"ChangedOnBothSides", &TypeAheadTest::AnotherProgramChangesTheBread, &TypeAheadTest::ChangeItem,
                     "Bread\rWhite bread\r4\r\rY", "Your Selection -->", "O\r", kTheirs},
        QuestionCase{"PastTheCapacity", &TypeAheadTest::AnotherProgramFillsTheStore, &TypeAheadTest::AddItems,
                     "Jam\r4\r\rY", "Your Selection -->", "O\r", Numbered(MaxItems)}),
    testing::CaseLabel());

}  // namespace
}  // namespace basket
