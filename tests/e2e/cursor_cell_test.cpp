// The cell under the cursor at every prompt of every screen. A terminal draws
// its block cursor in the foreground of the cell beneath it, so that cell must
// have been drawn in the colours the screen holds for it: a blank whose
// foreground was left blue by an earlier frame's border would hide the cursor,
// and a blank left by an erase shows whatever foreground the terminal gives
// erased cells (its own, or the one current at the erase), which differs
// between terminals.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "main_menu_screen.h"
#include "pc_colour.h"
#include "session_fixture.h"

namespace basket::e2e {
namespace {

// What is typed, and the text on the screen once the program has dealt with it.
struct Step {
  const char* typed;
  const char* shown;
};

struct Walk {
  const char* label;
  std::vector<Step> steps;
};
void PrintTo(const Walk& walk, std::ostream* out) { *out << walk.label; }

// Every prompt the program waits at with the cursor shown, reached from the
// main menu; each walk ends back there.
const Walk kWalks[] = {
    {"MainMenuAndStoreName",
     {{"", "Your Selection -->"}, {"2", "Enter the Name of the DataFile"}, {"Sam", "Sam"}, {"\x7f", "Enter the Name"}}},
    {"ShoppingList",
     {{"1", "Enter the Name of the DataFile"},
      {"Sample\r", "SHOPPING LIST ENTRY"},
      {"Mil", "Mil"},
      {"k\rJam\rChese\rWax\r", "ITEM :"},
      {"\r", "QUESTIONABLE ITEMS"},
      {"a", "AISLE :"},
      {"6\r", "Chese"},
      {"e", "ITEM CORRECTION"},
      {"Cheddar cheese\r", "Wax"},
      {"i", "Press ENTER to view processed list"},
      {"\r", "Output to (S)creen or (P)rinter?"},
      {"s", "<ENTER>"},
      {"\r", "View List Again"},
      {"n", "Your Selection -->"}}},
    {"Editing",
     {{"3", "Enter the Name of the DataFile"},
      {"Sample\r", "EDITING MENU"},
      {"1", "ITEM ADDITION"},
      {"Zucchini\r", "AISLE :"},
      {"6\r", "ITEM  :"},
      {"\r", "EDITING MENU"},
      {"2", "ITEM CORRECTION"},
      {"Milk\r", "New Item"},
      {"Skim milk\r", "New Aisle"},
      {"4\r", "New Aisle"},
      {"\r", "EDITING MENU"},
      {"3", "ITEM DELETION"},
      {"Tea\r", "ITEM DELETION"},
      {"\r", "EDITING MENU"},
      {"q", "Your Selection -->"}}},
    {"NewList",
     {{"4", "Enter the Name of the DataFile"},
      {"Corner\r", "ITEM"},
      {"Milk\r", "AISLE"},
      {"3\r", "ITEM"},
      {"Bread\r", "AISLE"},
      {"-1\r", "ITEM"},
      {"\r", "Your Selection -->"}}},
    {"Instructions", {{"i", "Welcome to Basketnavigator"}, {"\r", "Create a New List"}, {"\r", "Your Selection -->"}}},
};

class CursorCell : public SessionTest, public ::testing::WithParamInterface<Walk> {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(BASKET_SOURCE_DIR "/data/Sample.DAT", directory_.Path() / "Sample.DAT");
    SessionTest::SetUp();
  }
};

TEST_P(CursorCell, IsDrawnInTheScreensColoursAtEveryPrompt) {
  for (const Step& step : GetParam().steps) {
    SCOPED_TRACE("after \"" + std::string(step.typed) + "\"");
    session_.Type(step.typed);
    ASSERT_TRUE(Sees(step.shown));
    ASSERT_TRUE(session_.Settle()) << Screen().Dump();
    if (!Screen().Cursor().visible) continue;
    // The colours the cell is drawn in are the screen memory's, which the
    // frame writer's own tests hold; here, that it was drawn at all, and not
    // in the frames' blue, which a change screen's prompts once showed. Each
    // is waited for, so that a frame still being drawn is not taken for the
    // prompt's.
    EXPECT_TRUE(Reads(
        "whether the cell under the cursor is an erased blank",
        [this] { return Screen().Erased(Screen().Cursor().row, Screen().Cursor().column); }, false));
    EXPECT_TRUE(Reads(
        "whether the cell under the cursor is blue",
        [this] { return Screen().PcForeground(Screen().Cursor().row, Screen().Cursor().column) == pc::kBlue; },
        false));
    EXPECT_TRUE(Reads(
        "the background under the cursor",
        [this] {
          return std::string(PcColourName(Screen().PcBackground(Screen().Cursor().row, Screen().Cursor().column)));
        },
        std::string(PcColourName(pc::kBlack))));
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, CursorCell, ::testing::ValuesIn(kWalks),
                         [](const auto& each) { return std::string(each.param.label); });

}  // namespace
}  // namespace basket::e2e
