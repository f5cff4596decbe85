/*
 * Types whole sessions into the new-list screen and compares the bytes of the store file it saves.
 * A session alternates item names and aisle numbers, each ended by Enter, and an empty name ends
 * the list and starts the save. The expected file is a count line, a line with one blank, then a
 * line for each item with its name padded to 15 characters and the aisle right behind it.
 */
#include "screens/new_list.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <initializer_list>
#include <string_view>

#include "base/runtime_error.h"
#include "support/screen_fixture.h"

namespace basket {
namespace {

using testing::TrimmedRow;

class NewListTest : public testing::ScreenFixture {
 protected:
  // The keys typed, and the answers to the questions the save asks, each
  // typed once its question is asked.
  std::string Create(std::string_view typed, std::initializer_list<std::string_view> answers = {}) {
    keys.PushKeys(typed);
    for (const std::string_view answer : answers) keys.AfterNextQuestion().PushKeys(answer);
    StoreFile store = *ResolveStoreFile("Corner", StoreFileUse::kCreating, folder.Path());
    CreateNewList(app, store);
    // A key left over means that the screen stopped reading early. When CreateNewList throws,
    // neither this check nor the return is reached, so the test must read the file itself.
    EXPECT_EQ(keys.PendingKeys(), 0u);
    return StoreBytes("Corner.DAT");
  }
};

TEST_F(NewListTest, WritesTheTypedItemsInTheDataFileFormat) {
  EXPECT_EQ(Create("Milk\r3\rBread\r-1\rPeanut butter\r12\r\r"),
            "3\r\n \r\nMilk           3\r\nBread          -1\r\nPeanut butter  12\r\n");
}

TEST_F(NewListTest, AnEmptyFirstItemWritesAnEmptyList) { EXPECT_EQ(Create("\r"), "0\r\n \r\n"); }

// Three blanks count as a name, unlike an empty line. The 18 characters of "Strawberry yoghurt"
// are cut to 15, which leaves no blank before the 7, and the repeated Eggs stays as two items.
TEST_F(NewListTest, NamesAreKeptAsTypedUpToFifteenCharacters) {
  EXPECT_EQ(Create("   \r5\rStrawberry yoghurt\r7\rEggs\r2\rEggs\r4\r\r"),
            "4\r\n \r\n               5\r\nStrawberry yogh7\r\nEggs           2\r\nEggs           4\r\n");
}

TEST_F(NewListTest, AisleReadingGoesOnPastEmptyLinesAndRefusesAMistypedNumber) {
  // After Milk come an empty line, a blank one, 3x and 99999, and none of them is taken as the
  // aisle; only the last two beep.
  EXPECT_EQ(Create("Milk\r\r  \r3x\r99999\r3\r\r"), "1\r\n \r\nMilk           3\r\n");
  EXPECT_EQ(keys.Beeps(), 2);
}

TEST_F(NewListTest, ShowsThePromptsInTheWindowWithTheTypingInYellow) {
  keys.PushLine("Milk");
  keys.PushLine("3");
  keys.PushLine("");
  StoreFile store = *ResolveStoreFile("Corner", StoreFileUse::kCreating, folder.Path());
  CreateNewList(app, store);
  // Window 4: columns 21 to 59, rows 10 to 15; its text region starts at 22, 11.
  const std::size_t aisleWait = WaitShowing("AISLE :");
  const ScreenMemory& aisle = ShownAt(aisleWait);
  EXPECT_EQ(TrimmedRow(aisle, 10, 21, 59).substr(0, 12), "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4 N");
  // Eight blanks and the seven characters of the label, then one blank, put the typing at column
  // 22 + 16 = 38, which is also where the cursor waits on the aisle row.
  EXPECT_EQ(TrimmedRow(aisle, 12, 22, 58), "        ITEM  : Milk");
  EXPECT_EQ(TrimmedRow(aisle, 13, 22, 58), "        AISLE :");
  EXPECT_EQ(testing::ColourAt(aisle, 38, 12), 14);
  EXPECT_EQ(testing::ColourAt(aisle, 30, 13), 15);
  EXPECT_EQ(CursorAt(aisleWait), (CursorState{38, 13, true}));
  EXPECT_EQ(testing::Rectangle(LastShown(), 22, 11, 58, 14),
            (std::vector<std::string>{"", "        ITEM  :", "", ""}))
      << "each item starts on a cleared window";
}

// Given up, and its items agreed to be dropped: nothing keeps them, and the
// program ends as a failed save always ended it.
TEST_F(NewListTest, ASaveThatFailsAndIsGivenUpEndsTheProgramAndLeavesTheStoresOldFileWhole) {
  const std::string old = "1\r\n \r\nTea            4\r\n";
  PutStore("Corner.DAT", old);
  // The rename is the step that fails, so the old file must still be whole and no other file may
  // stay in the folder.
  files.FailOn(testing::FileCall::kRename, ENOSPC);
  try {
    Create("Milk\r3\r\r", {"N", "Y"});
    ADD_FAILURE() << "the failed save went unreported";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Code(), kDiskWriteError);
    EXPECT_EQ(error.Location(), "SaveDataFile");
  }
  EXPECT_EQ(StoreBytes("Corner.DAT"), old);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"Corner.DAT"});
}

TEST_F(NewListTest, StopsAtThreeHundredItemsAndSavesThem) {
  std::string typed;
  // Aisles run from 1 to 20: item 19 gets 20, and item 300 gets 300 % 20 + 1 = 1.
  for (int i = 1; i <= 300; ++i) typed += "Item " + std::to_string(i) + "\r" + std::to_string(i % 20 + 1) + "\r";
  typed += "\r";  // Enter at the full-list message
  const std::string saved = Create(typed);
  EXPECT_EQ(saved.substr(0, 5), "300\r\n");
  EXPECT_NE(saved.find("Item 300       1\r\n"), std::string::npos);
  std::size_t lines = 0;
  for (std::size_t at = saved.find("\r\n"); at != std::string::npos; at = saved.find("\r\n", at + 2)) ++lines;
  // The count line, the blank line and 300 items.
  EXPECT_EQ(lines, 302u);
  const ScreenMemory& full = LastShown();
  EXPECT_EQ(TrimmedRow(full, 12, 22, 58), "        The list is full: 300 items");
  EXPECT_EQ(TrimmedRow(full, 13, 22, 58), "        Press ENTER to save it");
}

}  // namespace
}  // namespace basket
