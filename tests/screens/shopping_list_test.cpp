/*
 * Runs the shopping list screen on keys queued beforehand, then checks the screens it showed, the
 * store's file and the printout. The fixture keeps a frame of screen and cursor for each wait for
 * a key, so a check picks its moment by a wait's number or by a text on the screen. PutShop writes
 * the store and Process plays a run through the entry, the questionable items and the listing; the
 * helpers after them turn the frames and the LPT1 file into plain lists. Keys must match the run
 * exactly: one too many stays pending, one too few throws KeysExhausted.
 */
#include "screens/shopping_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "items/data_file_formatter.h"
#include "screens/store_selection.h"
#include "support/case_label.h"
#include "support/item_builders.h"
#include "support/screen_fixture.h"

namespace basket {
namespace {

using testing::Item;
using testing::TrimmedRow;

// Windows on the screen: 5 is columns 21 to 59, rows 11 to 15; 6 is rows 10 to
// 18; 9 and 10 are rows 10 to 15. Their text starts one cell inside the frame,
// in column 22.
constexpr int kTextLeft = 22;
// The last cell before the frame in column 59, so a row read from kTextLeft up to here holds no
// frame character.
constexpr int kTextRight = 58;
constexpr int kEntryTop = 12;         // row 1 of window 5
constexpr int kQuestionableTop = 11;  // row 1 of window 6, and of windows 9 and 10
constexpr int kQuestionableName = 33;  // the name after 11 blanks
// The text is 36 characters long with its two leading blanks, which is where the cursor column in
// ClosingPromptTest comes from.
constexpr std::string_view kClosingPrompt = "  Press ENTER to view processed list";

// A listed line from column 30: the name, its dots and the aisle.
std::string Listed(std::string_view name, int aisle) {
  // Name and dots together fill 17 cells, so "Milk" is followed by 13 dots and then its aisle. The
  // name must not be longer than 17, because the unsigned subtraction would wrap round. Names are
  // cut to 15 characters, which leaves at least the two dots that Printed looks for.
  return std::string(name) + std::string(17 - name.size(), '.') + std::to_string(aisle);
}

// Expected bytes come from the program's own formatter, so a comparison with them checks which
// items are stored and in what order, not the layout. TwoAdditionsAreSavedInOrder spells the
// layout out for that reason.
std::string DataFileOf(const std::vector<ItemRec>& items) {
  ItemList list;
  testing::FillList(list, items);
  return FormatDataFile(list, static_cast<int>(items.size()));
}

// The first list is taken by value, so shared constants such as kShop can be passed and stay as
// they are.
std::vector<ItemRec> Joined(std::vector<ItemRec> first, const std::vector<ItemRec>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

class ShoppingListTest : public testing::ScreenFixture {
 protected:
  // Keeps the bytes it wrote in shopBefore, so that a test can check later that a run left the
  // file alone.
  void PutShop(const std::vector<ItemRec>& items) {
    shopBefore = DataFileOf(items);
    PutStore("Shop.DAT", shopBefore);
  }

  // Choice 1 on the store "Shop": the names typed one a line and the empty
  // line, then `settling` at the questionable items, the closing Enter and
  // `viewing` at the listing's questions (the printer once, by default).
  void Process(const std::vector<std::string>& names, std::string_view settling,
               std::string_view viewing = "PN") {
    // The keys are queued in the order in which the windows ask for them, and before the run,
    // since SelectDataFile returns only when the run is over.
    keys.PushLine("Shop");
    for (const std::string& name : names) keys.PushLine(name);
    keys.PushLine("");
    keys.PushKeys(settling);
    keys.PushLine("");
    keys.PushKeys(viewing);
    SelectDataFile(app, '1');
    // A key left over means that some window asked for less than the test assumed, which the
    // checks on the results alone might not show.
    EXPECT_EQ(keys.PendingKeys(), 0u);
  }

  // The waits at the choice among A, E and I: window 6 shows the choices and
  // no closing prompt under them.
  [[nodiscard]] std::vector<std::size_t> ChoiceWaits() const {
    std::vector<std::size_t> waits;
    const auto& frames = keys.Frames();
    for (std::size_t wait = 0; wait < frames.size(); ++wait) {
      const ScreenMemory& screen = frames[wait].screen;
      // After an ignored item the choices stay on rows 14 to 16 while the closing prompt appears
      // on row 17. Without the second condition that wait would be counted as one more choice.
      if (TrimmedRow(screen, kQuestionableTop + 3, kTextLeft, kTextRight) == "           (A)dd to Master" &&
          TrimmedRow(screen, kQuestionableTop + 6, kTextLeft, kTextRight).empty()) {
        waits.push_back(wait);
      }
    }
    return waits;
  }

  // The questionable items' names in the order they came up.
  [[nodiscard]] std::vector<std::string> QuestionableShown() const {
    std::vector<std::string> names;
    for (std::size_t wait : ChoiceWaits()) {
      // The name stands on row 12. Blanks at its end are trimmed away, but one at its start is
      // kept, as the case LeadingBlank relies on.
      names.push_back(TrimmedRow(ShownAt(wait), kQuestionableTop + 1, kQuestionableName, kTextRight));
    }
    return names;
  }

  // The printed item lines from column 30, separators left out.
  [[nodiscard]] std::vector<std::string> Printed() const {
    std::vector<std::string> lines;
    // Without an LPT1 file nothing was printed, and that counts as no lines.
    if (!std::filesystem::exists(folder / "LPT1")) return lines;
    const std::string printout = StoreBytes("LPT1");
    const std::string indent(29, ' ');
    // Goes from one line end to the next, moving `at` past both characters of the CR LF. Text
    // after the last line end is not looked at.
    for (std::size_t at = 0, end = 0; (end = printout.find("\r\n", at)) != std::string::npos; at = end + 2) {
      const std::string line = printout.substr(at, end - at);
      // Cutting off the 29 blanks makes the line start at column 30, the form that Listed builds,
      // so the two can be compared directly.
      if (line.starts_with(indent) && line.find("..") != std::string::npos) lines.push_back(line.substr(29));
    }
    return lines;
  }

  // The wait at the closing prompt: the last one before the viewer question.
  [[nodiscard]] const HeadlessBackend::Frame& ClosingWait() const {
    // The closing prompt takes a single key, so its frame comes right before that of the viewer
    // question. If the question were found at wait 0, the expectation would record the failure and
    // go on; viewer - 1 would then wrap round and at() would throw, so no wrong frame is handed
    // out.
    const std::size_t viewer = WaitShowing("  Output to (S)creen or (P)rinter?");
    EXPECT_GT(viewer, 0u);
    return keys.Frames().at(viewer - 1);
  }

  // Filled by PutShop; a test that writes its store another way cannot compare with it.
  std::string shopBefore;
};

// Salt has aisle 0, which the search treats as not found. Tea is there twice, with aisles 7 and 2,
// to show that the first one is taken.
const std::vector<ItemRec> kShop = {Item("Milk", 3), Item("Bread", 1), Item("Salt", 0), Item("Tea", 7),
                                    Item("Tea", 2)};

// One run through the questionable items: what came up, what was listed and
// what the store's file gained.
struct SettlingCase {
  std::string label;
  std::vector<ItemRec> shop;
  std::vector<std::string> names;  // typed at the entry
  // Each item takes a letter and whatever that letter asks for: "A4\r" adds the item with aisle 4,
  // "EJelly\r" retypes its name, "I" leaves it out.
  std::string settling;            // keys at the questionable items
  std::vector<std::string> shown;  // the questionable names, as they came up
  // In the order of printing, which is by rising aisle and not as typed.
  std::vector<std::string> listed;
  std::vector<ItemRec> added;  // to the store's file, in order
};

// ShoppingListTest is a test fixture already, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SettlingTest : public ShoppingListTest, public ::testing::WithParamInterface<SettlingCase> {};

TEST_P(SettlingTest, ShowsEachQuestionableItemAndListsWhatWasSettled) {
  const SettlingCase& c = GetParam();
  PutShop(c.shop);
  Process(c.names, c.settling);
  EXPECT_EQ(QuestionableShown(), c.shown);
  EXPECT_EQ(Printed(), c.listed);
  // Comparing the whole file also catches an old item that was changed, moved or lost.
  EXPECT_EQ(StoreBytes("Shop.DAT"), DataFileOf(Joined(c.shop, c.added)));
  // LPT1 is expected even when no item was listed, and a temporary file left by a save would show
  // up as a third entry.
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"LPT1", "Shop.DAT"}));
}

// A typed name matches only with the same letter case and the same blanks, after both are reduced
// to 15 characters: "Strawberry yoghurt" becomes "Strawberry yogh" and is found. ExactName also
// shows the sorting, as Milk and Bread are typed in that order and printed as Bread, aisle 1, then
// Milk, aisle 3.
INSTANTIATE_TEST_SUITE_P(
    Matching, SettlingTest,
    ::testing::Values(
        SettlingCase{"ExactName", kShop, {"Milk", "Bread"}, "", {}, {Listed("Bread", 1), Listed("Milk", 3)}, {}},
        SettlingCase{"OtherLetterCase", kShop, {"milk", "Milk"}, "I", {"milk"}, {Listed("Milk", 3)}, {}},
        SettlingCase{"LeadingBlank", kShop, {" Milk"}, "I", {" Milk"}, {}, {}},
        // The blank after the name cannot be seen on the screen.
        SettlingCase{"TrailingBlank", kShop, {"Milk "}, "I", {"Milk"}, {}, {}},
        SettlingCase{"FirstOfTwoOfTheSameName", kShop, {"Tea"}, "", {}, {Listed("Tea", 7)}, {}},
        SettlingCase{"EmptyStore", {}, {"Milk", "Bread"}, "II", {"Milk", "Bread"}, {}, {}},
        SettlingCase{"StoredWithAisleZero", kShop, {"Salt", "Milk"}, "I", {"Salt"}, {Listed("Milk", 3)}, {}},
        SettlingCase{"LongNameCutToFifteen", {Item("Strawberry yogh", 2)}, {"Strawberry yoghurt"}, "", {},
                     {Listed("Strawberry yogh", 2)}, {}}),
    testing::CaseLabel{});

// An addition goes to the file even with aisle 0, but is then not listed. An edited name is
// searched for again, and comes up again if it is still not found. An addition does not settle a
// later item of the same name: with Jam typed twice, the second Jam still comes up, and only an
// edit to Jam finds the new entry. In the last case Jam gets 4 and Rice -1, then Ham is edited to
// Rice, so Rice is listed twice at -1, ahead of Jam at 4.
INSTANTIATE_TEST_SUITE_P(
    Settling, SettlingTest,
    ::testing::Values(
        SettlingCase{"AddWithAnAisle", kShop, {"Jam"}, "A4\r", {"Jam"}, {Listed("Jam", 4)}, {Item("Jam", 4)}},
        SettlingCase{"AddWithAisleZeroIsNotOfferedAgainNorListed", kShop, {"Jam", "Milk"}, "A0\r", {"Jam"},
                     {Listed("Milk", 3)}, {Item("Jam", 0)}},
        SettlingCase{"AddWithANegativeAisleListsItFirst", kShop, {"Milk", "Jam"}, "a-2\r", {"Jam"},
                     {Listed("Jam", -2), Listed("Milk", 3)}, {Item("Jam", -2)}},
        SettlingCase{"IgnoreLeavesItOut", kShop, {"Jam", "Milk"}, "i", {"Jam"}, {Listed("Milk", 3)}, {}},
        SettlingCase{"EditWithAnEmptyEntryShowsItAgain", kShop, {"Jam"}, "E\rI", {"Jam", "Jam"}, {}, {}},
        SettlingCase{"EditToANameStillNotFoundShowsTheNewName", kShop, {"Jam"}, "eJelly\rI", {"Jam", "Jelly"},
                     {}, {}},
        SettlingCase{"EditToANameStoredWithAisleZeroShowsItAgain", kShop, {"Jam"}, "ESalt\rI", {"Jam", "Salt"},
                     {}, {}},
        SettlingCase{"EditToANameFoundListsItUnderThatName", kShop, {"Jam", "Milk"}, "EBread\r", {"Jam"},
                     {Listed("Bread", 1), Listed("Milk", 3)}, {}},
        SettlingCase{"TheLastItemIsExaminedAgainAfterAnEdit", kShop, {"Milk", "Jam"}, "EJelly\rEBread\r",
                     {"Jam", "Jelly"}, {Listed("Bread", 1), Listed("Milk", 3)}, {}},
        SettlingCase{"TypedTwiceAddedTwice", kShop, {"Jam", "Jam"}, "A4\rA5\r", {"Jam", "Jam"},
                     {Listed("Jam", 4), Listed("Jam", 5)}, {Item("Jam", 4), Item("Jam", 5)}},
        SettlingCase{"EditOnTheSecondFindsTheOneJustAdded", kShop, {"Jam", "Jam"}, "A4\rEJam\r", {"Jam", "Jam"},
                     {Listed("Jam", 4), Listed("Jam", 4)}, {Item("Jam", 4)}},
        SettlingCase{"TwoAdditionsAndAnEditFindingTheFirst", kShop, {"Jam", "Rice", "Ham"}, "A4\rA-1\rERice\r",
                     {"Jam", "Rice", "Ham"}, {Listed("Rice", -1), Listed("Rice", -1), Listed("Jam", 4)},
                     {Item("Jam", 4), Item("Rice", -1)}}),
    testing::CaseLabel{});

// The expected bytes are written out by hand: the item count, a line with one blank, then each
// name padded to 15 characters with its aisle right behind it. The count grows from 2 to 4, and
// Milk, found in the store, adds nothing.
TEST_F(ShoppingListTest, TwoAdditionsAreSavedInOrder) {
  PutShop({Item("Milk           ", 3), Item("Bread", 1)});
  Process({"Jam", "Milk", "Tea"}, "A4\rA-1\r");
  EXPECT_EQ(StoreBytes("Shop.DAT"),
            "4\r\n \r\nMilk           3\r\nBread          1\r\nJam            4\r\nTea            -1\r\n");
}

TEST_F(ShoppingListTest, EachAdditionIsSavedAtOnce) {
  PutShop({Item("Milk", 3)});
  // The run stops at the second addition's aisle: the first is on disk already.
  keys.PushLine("Shop");
  // The empty string at the end is the empty line that closes the entry.
  for (const char* name : {"Jam", "Tea", ""}) keys.PushLine(name);
  keys.PushKeys("A4\rA");
  // KeysExhausted stands for a program cut off while it waits for Tea's aisle. The file must hold
  // Jam by then, with the count already raised to 2.
  EXPECT_THROW(SelectDataFile(app, '1'), KeysExhausted);
  EXPECT_EQ(TrimmedRow(LastShown(), kQuestionableTop + 1, kTextLeft, kTextRight), "        ITEM  : Tea");
  EXPECT_EQ(StoreBytes("Shop.DAT"), "2\r\n \r\nMilk           3\r\nJam            4\r\n");
}

TEST_F(ShoppingListTest, AnEmptyFirstLineEndsTheRunWithNothingMoreShown) {
  PutShop(kShop);
  keys.PushLine("Shop");
  keys.PushLine("");
  SelectDataFile(app, '1');
  EXPECT_EQ(keys.PendingKeys(), 0u);
  // One frame a key: four letters and Enter for "Shop", then the Enter on the empty line. A
  // seventh would mean that another window had waited.
  ASSERT_EQ(keys.Frames().size(), 6u) << "five keys of the store's name and one empty line";
  EXPECT_EQ(TrimmedRow(LastShown(), kEntryTop + 1, kTextLeft, kTextRight), "          ITEM :");
  EXPECT_FALSE(program.windows.IsOpen(WinShoppingEntry));
  EXPECT_FALSE(program.windows.IsOpen(WinQuestionable));
  // No LPT1 either, so the run did not get as far as the listing.
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"Shop.DAT"});
  EXPECT_EQ(StoreBytes("Shop.DAT"), shopBefore);
}

TEST_F(ShoppingListTest, EachScreenShowsItsTextsInTheirColours) {
  PutShop(kShop);
  // Jam takes the way through the addition and Ham the way through the correction, so one run
  // passes through all the windows checked below.
  Process({"Jam", "Ham"}, "A4\rEMilk\r");
  // The entry, at the first name, then with the name typed.
  const std::size_t entryWait = WaitShowing(" SHOPPING LIST ENTRY ");
  const ScreenMemory& entry = ShownAt(entryWait);
  // The frame is 39 cells wide and the title 21, so a centred title starts (39 - 21) / 2 = 9 cells
  // in. The other titles follow the same sum, rounded down: 20 cells give 9, 15 give 12 and 17
  // give 11.
  EXPECT_EQ(TrimmedRow(entry, 11, 21, 59).substr(9, 21), " SHOPPING LIST ENTRY ");
  EXPECT_EQ(testing::Rectangle(entry, kTextLeft, kEntryTop, kTextRight, kEntryTop + 2),
            (std::vector<std::string>{"", "          ITEM :", ""}));
  // The prompt fills columns 22 to 37 and a blank follows, which puts the first typed letter in
  // column 39.
  EXPECT_EQ(CursorAt(entryWait), (CursorState{39, 13, true}));
  const ScreenMemory& typed = FirstShowing("ITEM : Jam");
  EXPECT_EQ(TrimmedRow(typed, 13, kTextLeft, kTextRight), "          ITEM : Jam");
  EXPECT_EQ(testing::ColourAt(typed, 32, 13), 15);
  EXPECT_EQ(testing::ColourAt(typed, 39, 13), 14);

  // The choices for Jam and for Ham; Jam's aisle and Ham's correction come
  // after each.
  const std::vector<std::size_t> choices = ChoiceWaits();
  // An assertion and not an expectation, because both elements are indexed below.
  ASSERT_EQ(choices.size(), 2u);
  const ScreenMemory& choice = ShownAt(choices[0]);
  EXPECT_EQ(TrimmedRow(choice, 10, 21, 59).substr(9, 20), " QUESTIONABLE ITEMS ");
  EXPECT_EQ(testing::Rectangle(choice, kTextLeft, kQuestionableTop, kTextRight, kQuestionableTop + 6),
            (std::vector<std::string>{"", "           Jam", "", "           (A)dd to Master",
                                      "           (E)dit Item", "           (I)gnore", ""}));
  EXPECT_EQ(testing::ColourAt(choice, kQuestionableName, 12), 12);
  // Column 34 holds the letter to press and columns 33 and 35 its brackets, so just the letter has
  // the other colour.
  for (int row : {14, 15, 16}) {
    EXPECT_EQ(testing::ColourAt(choice, 33, row), 15) << row;
    EXPECT_EQ(testing::ColourAt(choice, 34, row), 14) << row;
    EXPECT_EQ(testing::ColourAt(choice, 35, row), 15) << row;
  }

  // The addition: the name is shown, the aisle typed.
  const std::size_t additionWait = WaitShowing(" ITEM ADDITION ", choices[0]);
  const ScreenMemory& addition = ShownAt(additionWait);
  EXPECT_EQ(TrimmedRow(addition, 10, 21, 59).substr(12, 15), " ITEM ADDITION ");
  EXPECT_EQ(testing::Rectangle(addition, kTextLeft, kQuestionableTop, kTextRight, kQuestionableTop + 3),
            (std::vector<std::string>{"", "        ITEM  : Jam", "        AISLE :", ""}));
  EXPECT_EQ(testing::ColourAt(addition, 30, 12), 15);
  EXPECT_EQ(testing::ColourAt(addition, 38, 12), 14);
  EXPECT_EQ(CursorAt(additionWait), (CursorState{38, 13, true}));
  EXPECT_EQ(testing::ColourAt(FirstShowing("AISLE : 4", additionWait), 38, 13), 14) << "the aisle typed in yellow";

  // Ham comes up on window 6 cleared after the addition; its correction does
  // not show the old name.
  EXPECT_EQ(testing::Rectangle(ShownAt(choices[1]), kTextLeft, kQuestionableTop, kTextRight, kQuestionableTop + 1),
            (std::vector<std::string>{"", "           Ham"}));
  const std::size_t correctionWait = WaitShowing(" ITEM CORRECTION ", choices[1]);
  const ScreenMemory& correction = ShownAt(correctionWait);
  EXPECT_EQ(TrimmedRow(correction, 10, 21, 59).substr(11, 17), " ITEM CORRECTION ");
  EXPECT_EQ(testing::Rectangle(correction, kTextLeft, kQuestionableTop, kTextRight, kQuestionableTop + 3),
            (std::vector<std::string>{"", "        ITEM  :", "", ""}));
  // The cursor is placed where the name will begin but stays hidden, unlike at the aisle.
  EXPECT_EQ(CursorAt(correctionWait), (CursorState{38, 12, false}));
  // The frames are taken key by key, so the name can be caught half typed, at the wait for its
  // last letter.
  const ScreenMemory& retyping = FirstShowing("ITEM  : Mil", correctionWait);
  EXPECT_EQ(TrimmedRow(retyping, 12, kTextLeft, kTextRight), "        ITEM  : Mil");
  EXPECT_EQ(testing::ColourAt(retyping, 38, 12), 14);

  // The closing prompt on the cleared window 6, under nothing else.
  EXPECT_EQ(testing::Rectangle(ClosingWait().screen, kTextLeft, kQuestionableTop, kTextRight, kQuestionableTop + 2),
            (std::vector<std::string>{"", std::string(kClosingPrompt), ""}));
  EXPECT_EQ(testing::ColourAt(ClosingWait().screen, 24, 12), 15);
  // Ham was corrected to Milk and is listed as that, with the store's aisle 3, ahead of the newly
  // added Jam.
  EXPECT_EQ(Printed(), (std::vector<std::string>{Listed("Milk", 3), Listed("Jam", 4)}));
}

TEST_F(ShoppingListTest, NoneAndTheClosingPromptWhenEveryItemIsFound) {
  PutShop(kShop);
  Process({"Milk"}, "");
  EXPECT_TRUE(ChoiceWaits().empty());
  const ScreenMemory& closing = ClosingWait().screen;
  // With no choices shown, None stands on row 2 of the window and the prompt two rows below it.
  EXPECT_EQ(testing::Rectangle(closing, kTextLeft, kQuestionableTop, kTextRight, kQuestionableTop + 6),
            (std::vector<std::string>{"", "                None", "", std::string(kClosingPrompt), "", "", ""}));
  EXPECT_EQ(testing::ColourAt(closing, 38, 12), 12);
  EXPECT_EQ(testing::ColourAt(closing, 24, 14), 15);
}

struct ClosingCase {
  std::string label;
  std::vector<std::string> names;
  std::string settling;
  // Counted from 1, the first row inside the frame.
  int row;  // of window 6
};

class ClosingPromptTest : public ShoppingListTest, public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(ClosingPromptTest, StandsOnTheRowTheLastStepLeft) {
  const ClosingCase& c = GetParam();
  PutShop(kShop);
  Process(c.names, c.settling);
  // kQuestionableTop is row 1 already, hence the 1 taken off: row 4 of the window is row 14 of the
  // screen.
  const int row = kQuestionableTop - 1 + c.row;
  EXPECT_EQ(TrimmedRow(ClosingWait().screen, row, kTextLeft, kTextRight), kClosingPrompt);
  EXPECT_EQ(ClosingWait().cursor, (CursorState{kTextLeft + 36, row, false}));
}

// An ignored item leaves its choices on rows 4 to 6, so the prompt goes below them, to row 7. An
// addition or a correction leaves a cleared window, and the prompt goes to row 2. An item found in
// the store changes neither, even when it is the last one typed.
INSTANTIATE_TEST_SUITE_P(Steps, ClosingPromptTest,
                         ::testing::Values(ClosingCase{"AfterNone", {"Milk"}, "", 4},
                                           ClosingCase{"AfterTheLastIgnored", {"Jam"}, "I", 7},
                                           ClosingCase{"AfterAnIgnoredItemAndAFoundOne", {"Jam", "Milk"}, "I", 7},
                                           ClosingCase{"AfterAnAddition", {"Jam"}, "A4\r", 2},
                                           ClosingCase{"AfterAnAdditionAndAFoundItem", {"Jam", "Milk"}, "A4\r", 2},
                                           ClosingCase{"AfterACorrectionThatIsFound", {"Jam"}, "EMilk\r", 2}),
                         testing::CaseLabel{});

TEST_F(ShoppingListTest, TheCursorIsHiddenWhereNothingIsTypedAndShownForTheAisle) {
  PutShop(kShop);
  Process({"Jam", "Ham"}, "A4\rEMilk\r", "S\rN");
  struct Step {
    std::size_t first, last;  // waits
    bool visible;
    const char* what;
  };
  const Step steps[] = {
      {0, 4, true, "the store's name"},
      {5, 13, true, "the entry"},
      {14, 14, false, "the choice for Jam"},
      {15, 16, true, "the aisle"},
      {17, 17, false, "the choice for Ham"},
      {18, 22, false, "the corrected name"},
      {23, 23, false, "the closing prompt"},
      {24, 26, false, "the viewer question, the listing and the view-again question"},
  };
  // Checked first, because a run of another length would shift the ranges or index past the
  // frames.
  ASSERT_EQ(keys.Frames().size(), 27u);
  for (const Step& step : steps) {
    for (std::size_t wait = step.first; wait <= step.last; ++wait) {
      EXPECT_EQ(keys.Frames()[wait].cursor.visible, step.visible) << step.what << ", wait " << wait;
    }
  }
  EXPECT_EQ(program.screen.CursorShape(), kCursorShapeNormal) << "the normal cursor when the run ends";
  EXPECT_FALSE(program.windows.IsOpen(WinQuestionable));
}

TEST_F(ShoppingListTest, KeysNotOfferedAtTheChoiceAreIgnoredWithoutAMark) {
  PutShop(kShop);
  std::string settling = "x\r ";
  // Appended as a character, since a zero inside the literal would end the string there.
  settling += '\0';
  settling += static_cast<char>(scan::kDown);  // an extended key: 0, then its scan code
  settling += "i";
  Process({"Jam"}, settling);
  const std::vector<std::size_t> waits = ChoiceWaits();
  // Six keys, six waits: x, Enter, the blank, the two bytes of the extended key and the final i.
  ASSERT_EQ(waits.size(), 6u);
  for (std::size_t wait : waits) {
    EXPECT_EQ(testing::Rectangle(ShownAt(wait), 1, 1, 80, 25), testing::Rectangle(ShownAt(waits[0]), 1, 1, 80, 25))
        << "wait " << wait;
  }
  EXPECT_EQ(keys.Beeps(), 0);
  EXPECT_EQ(StoreBytes("Shop.DAT"), shopBefore);
}

TEST_F(ShoppingListTest, AMistypedAisleIsTakenOffAndTypedAgain) {
  PutShop(kShop);
  // Jam's aisle is typed four times: "4x", "99999" and an empty line are not taken, 6 is. The last
  // key ignores Ham, which shows that the run goes on after the refusals.
  Process({"Jam", "Ham"}, "A4x\r99999\r\r6\rI");
  EXPECT_EQ(keys.Beeps(), 2);
  // Once "4x" is refused, the prompt is bare again and the cursor after it.
  const std::size_t retyped = WaitShowing("AISLE : 4x") + 1;
  EXPECT_EQ(TrimmedRow(ShownAt(retyped), 13, kTextLeft, kTextRight), "        AISLE :") << "the first word is gone";
  EXPECT_EQ(CursorAt(retyped), (CursorState{38, 13, true}));
  EXPECT_EQ(QuestionableShown(), (std::vector<std::string>{"Jam", "Ham"})) << "the run goes on";
  EXPECT_EQ(StoreBytes("Shop.DAT"), DataFileOf(Joined(kShop, {Item("Jam", 6)})));
}

TEST_F(ShoppingListTest, TheThreeHundredFirstItemIsRefusedAndTheEntryEnds) {
  PutShop(kShop);
  // The parentheses matter: they ask for MaxItems copies of "Milk". No empty line follows the
  // names, because the full list ends the entry by itself.
  std::vector<std::string> names(MaxItems, "Milk");
  names.push_back("Bread");
  keys.PushLine("Shop");
  for (const std::string& name : names) keys.PushLine(name);
  keys.PushLine("");  // the message's Enter
  keys.PushLine("");  // the closing prompt
  keys.PushKeys("PN");
  SelectDataFile(app, '1');
  EXPECT_EQ(keys.PendingKeys(), 0u);
  const std::size_t message = WaitShowing("The list is full: 300 items");
  EXPECT_EQ(TrimmedRow(ShownAt(message), kEntryTop + 1, kTextLeft, kTextRight), "        The list is full: 300 items");
  EXPECT_EQ(TrimmedRow(ShownAt(message), kEntryTop + 2, kTextLeft, kTextRight), "        Press ENTER to find aisles");
  EXPECT_EQ(testing::ColourAt(ShownAt(message), 30, kEntryTop + 1), 12);
  EXPECT_TRUE(testing::Shows(ShownAt(message - 1), "ITEM : Bread")) << "after the 301st name and its Enter";
  const std::vector<std::string> printed = Printed();
  EXPECT_EQ(printed.size(), 300u);
  // Bread is in the store with aisle 1, so it would have been printed had it been taken. 300 lines
  // of Milk show that it was dropped.
  EXPECT_EQ(std::count(printed.begin(), printed.end(), Listed("Milk", 3)), 300);
  EXPECT_EQ(TrimmedRow(ClosingWait().screen, kQuestionableTop + 1, kTextLeft, kTextRight), "                None");
}

TEST_F(ShoppingListTest, AStoreOfThreeHundredItemsTakesNoMore) {
  std::vector<ItemRec> shop;
  // Stops one short of MaxItems, at 299 items, so that Jam still fits and Tea and Rice do not.
  for (int i = 1; i < MaxItems; ++i) shop.push_back(Item("Item" + std::to_string(i), 1));
  PutShop(shop);
  // After a refused A comes just an Enter for the message, as no aisle is asked for.
  Process({"Jam", "Tea", "Rice"}, "A4\rA\rA\r");
  EXPECT_EQ(QuestionableShown(), (std::vector<std::string>{"Jam", "Tea", "Rice"}))
      << "a refused item is not offered again";
  EXPECT_EQ(StoreBytes("Shop.DAT"), DataFileOf(Joined(shop, {Item("Jam", 4)})));
  EXPECT_EQ(Printed(), std::vector<std::string>{Listed("Jam", 4)}) << "the refused items keep aisle 0";

  // Window 9 says so at Tea, with no aisle asked for.
  const std::size_t refusal = WaitShowing("Nothing added", ChoiceWaits()[1]);
  EXPECT_EQ(TrimmedRow(ShownAt(refusal), 10, 21, 59).substr(12, 15), " ITEM ADDITION ");
  EXPECT_EQ(testing::Rectangle(ShownAt(refusal), kTextLeft, kQuestionableTop, kTextRight, kQuestionableTop + 3),
            (std::vector<std::string>{"", "        The list is full: 300 items", "        Nothing added. Press ENTER",
                                      ""}));
  EXPECT_TRUE(keys.Frames()[refusal].cursor.visible) << "the cursor is shown while the message waits for Enter";
  EXPECT_EQ(TrimmedRow(ShownAt(ChoiceWaits()[2]), kQuestionableTop + 1, kTextLeft, kTextRight), "           Rice");
  EXPECT_EQ(TrimmedRow(ClosingWait().screen, kQuestionableTop + 1, kTextLeft, kTextRight), kClosingPrompt)
      << "on row 2, as after an addition";
}

TEST_F(ShoppingListTest, AStoreFileThatCannotBeReplacedEndsTheProgramWhenTheUserGivesUp) {
  // The store's file gives way to a folder of that name after the load.
  std::filesystem::create_directory(folder / "Shop.DAT");
  int count = 1;
  // The list is filled directly and EnterShoppingList called without the store selection, since a
  // folder in the file's place could not be loaded.
  testing::FillList(app.lists.MasterList, {Item("Milk", 3)});
  keys.PushLine("Jam");
  keys.PushLine("");
  keys.PushKeys("A4\r");
  // Each answer is tied to its own question: N declines another try at the save, Y confirms giving
  // up the item.
  keys.AfterNextQuestion().PushKey('N');
  keys.AfterNextQuestion().PushKey('Y');  // drop the item typed
  try {
    StoreFile store = *ResolveStoreFile("Shop", StoreFileUse::kReading, folder.Path());
    EnterShoppingList(app, count, app.lists.MasterList, store);
    // Reached only if the call returns, which would mean that the failed save went unnoticed.
    ADD_FAILURE() << "the save was taken as done";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Code(), kFileAccessDenied);
    EXPECT_EQ(error.Location(), "SaveDataFile");
  }
  EXPECT_EQ(TrimmedRow(FirstShowing("Save error 5"), kQuestionableTop + 3, kTextLeft, kTextRight),
            "    (Is a directory)");
  EXPECT_TRUE(std::filesystem::is_directory(folder / "Shop.DAT"));
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"Shop.DAT"}) << "no temporary file left";
}

}  // namespace
}  // namespace basket
