/*
 * Drives WindowManager against an in-memory screen and checks what it leaves behind: characters
 * and attributes in the cells, the console's text region, cursor and colour, and the code in
 * LastWindowError. Each test starts from a fresh fixture whose constructor runs InitWindows, so
 * window zero is already open. A test then defines a window, opens it, writes through the shared
 * console and selects or closes windows. Since the manager prints its messages through that same
 * console, a failed call shows up both as a code and as text at the current cursor. Shortages are
 * staged by making the heap refuse one exact request size.
 */
#include "windows/window_manager.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

#include "support/headless_backend.h"
#include "support/screen_text.h"

namespace basket {
namespace {

using testing::TrimmedRow;

// Eight characters, the most a definition keeps. The first three appear as the top left corner,
// the top edge and the top right corner, as the opening test shows.
constexpr std::string_view kBox = "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3";

// A window with nothing but its rectangle: no frame, no title, no options.
WindowDefinition Unframed(std::uint8_t number, std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2) {
  return {.Number = number,
          .X1 = x1,
          .Y1 = y1,
          .X2 = x2,
          .Y2 = y2,
          .Attr = 15,
          .Frame = "",
          .FrameAttr = 0,
          .Title = "",
          .TitleAttr = 0,
          .TitleJust = 0,
          .Footer = "",
          .FooterAttr = 0,
          .FooterJust = 0,
          .Options = 0};
}

// Screen rows and columns in these tests count from 1 over the whole screen, while GoTo, WhereX
// and WhereY count from 1 inside the current text region.
class WindowManagerTest : public ::testing::Test {
 protected:
  WindowManagerTest() { windows.InitWindows(); }

  // A framed window with a title, cleared on opening; saved when asked.
  void Define(std::uint8_t number, std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2,
              std::uint8_t options = OptClearOnOpen | OptFramed, std::uint8_t attr = 0x0F) {
    // The blanks around the T belong to the title. In a window 11 columns wide, the 3 title
    // characters leave 6 of the 9 inner cells, so 3 edge characters stand on each side.
    windows.DefineWindow({.Number = number,
                          .X1 = x1,
                          .Y1 = y1,
                          .X2 = x2,
                          .Y2 = y2,
                          .Attr = attr,
                          .Frame = kBox,
                          .FrameAttr = 0x01,
                          .Title = " T ",
                          .TitleAttr = 0x0E,
                          .TitleJust = kJustifyCentre,
                          .Footer = "",
                          .FooterAttr = 0,
                          .FooterJust = kJustifyCentre,
                          .Options = options});
  }

  // Blanks at the right end are trimmed but those at the left stay, so index n of the result is
  // column n + 1.
  std::string Row(int row) const { return TrimmedRow(screen, row); }

  // Members are built from top to bottom and the later ones are handed the earlier ones, so this
  // order must stay. All of them exist before the constructor body calls InitWindows.
  ScreenMemory screen;
  HeadlessBackend keys;
  Console console{screen, keys};
  ColourVgaPlatform platform{screen};
  Heap heap;
  ScreenRegions regions{platform, heap, /*snowCheck=*/false};
  WindowManager windows{console, regions, heap, platform};
};

TEST_F(WindowManagerTest, StartsWithWindowZeroAsTheWholeOpenScreen) {
  const WDR& zero = *windows.WindowTable[0];
  EXPECT_EQ(windows.ScreenCols, 80);
  EXPECT_EQ(windows.ScreenRows, 25);
  EXPECT_EQ(std::tuple(zero.X1, zero.Y1, zero.X2, zero.Y2), std::tuple(1, 1, 80, 25));
  EXPECT_EQ(zero.Attr, 0x07);
  EXPECT_EQ(zero.State, StateOpen);
  EXPECT_EQ(zero.Options, 0);
  EXPECT_EQ(windows.CurrentWindow, 0);
  // Window zero counts as defined, so every later count is one more than the windows a test has
  // added.
  EXPECT_EQ(windows.DefinedCount, 1);
  EXPECT_TRUE(heap.YieldsNoneOnFailure());
  for (int n = 1; n < 256; ++n) EXPECT_FALSE(windows.IsDefined(static_cast<std::uint8_t>(n)));
}

struct MisuseCase {
  // Becomes part of the test's name, so it must be unique in the suite and made of letters, digits
  // or underscores.
  const char* name;
  // A plain function pointer: the lambdas can't capture anything and must work through the manager
  // they are given.
  void (*act)(WindowManager&);
  std::uint8_t code;
  const char* message;
};
// Test names show the case, not its bytes.
void PrintTo(const MisuseCase& c, std::ostream* out) { *out << c.name; }


// Defines window 1 but leaves it closed. It is a free function, not a fixture method, so that the
// capture-free misuse cases can call it too; a second call on the same manager ends in code 3.
void DefineOne(WindowManager& w) {
  WindowDefinition framed = Unframed(1, 10, 5, 30, 10);
  framed.Frame = kBox;
  framed.FrameAttr = 1;
  framed.Options = OptClearOnOpen | OptFramed;
  w.DefineWindow(framed);
}

class WindowMisuseTest : public WindowManagerTest, public ::testing::WithParamInterface<MisuseCase> {};

// Window 1 is defined beforehand so that a case can aim at a window that exists but is closed. The
// cursor is moved to row 3 to prove that the message follows it instead of going to a fixed place.
TEST_P(WindowMisuseTest, LeavesItsCodeAndPrintsItsMessageAtTheCursor) {
  DefineOne(windows);
  console.GoTo(1, 3);
  GetParam().act(windows);
  EXPECT_EQ(windows.LastWindowError, GetParam().code);
  EXPECT_EQ(Row(3), GetParam().message);
  EXPECT_EQ(console.WhereY(), 4) << "the message ends its line";
  // Window zero and window 1: a refused call neither adds nor removes a definition.
  EXPECT_EQ(windows.DefinedCount, 2);
}

// Two cases pin the order of the checks by breaking two rules at once. Window 0 with corners
// 9,9,1,1 gives 1, so the number is checked before the coordinates; window 1 with the same corners
// gives 4 and not 3, so coordinates come before the check for an existing definition. The edge
// cases sit one step outside the 80 by 25 screen: column 81, column 0 and row 26. Texts are
// compared exactly, spelling included, and a code without a text of its own gets a numbered
// message.
INSTANTIATE_TEST_SUITE_P(
    Codes, WindowMisuseTest,
    ::testing::Values(
        MisuseCase{"RedefineZeroBeforeCoordinates",
                   [](WindowManager& w) { w.DefineWindow(Unframed(0, 9, 9, 1, 1)); }, 1,
                   "Attempt to redefine Window 0"},
        MisuseCase{"AlreadyDefined", [](WindowManager& w) { DefineOne(w); }, 3,
                   "Attempt to redefine an already defined window"},
        MisuseCase{"AlreadyDefinedWithBadCoordinates",
                   [](WindowManager& w) { w.DefineWindow(Unframed(1, 9, 9, 1, 1)); }, 4,
                   "Illegal window coordinates"},
        MisuseCase{"LeftPastRight",
                   [](WindowManager& w) { w.DefineWindow(Unframed(2, 9, 1, 8, 1)); }, 4,
                   "Illegal window coordinates"},
        MisuseCase{"PastTheRightEdge",
                   [](WindowManager& w) { w.DefineWindow(Unframed(2, 1, 1, 81, 1)); }, 4,
                   "Illegal window coordinates"},
        MisuseCase{"ColumnZero",
                   [](WindowManager& w) { w.DefineWindow(Unframed(2, 0, 1, 5, 1)); }, 4,
                   "Illegal window coordinates"},
        MisuseCase{"BelowTheBottom",
                   [](WindowManager& w) { w.DefineWindow(Unframed(2, 1, 1, 5, 26)); }, 4,
                   "Illegal window coordinates"},
        MisuseCase{"ReopenZero", [](WindowManager& w) { w.OpenWindow(0); }, 8, "Attempt to reopen Window 0"},
        MisuseCase{"OpenUndefined", [](WindowManager& w) { w.OpenWindow(200); }, 9,
                   "Attempt to open an undefined window"},
        MisuseCase{"CloseZero", [](WindowManager& w) { w.CloseWindow(0); }, 12, "Attempt to close Window 0"},
        MisuseCase{"CloseUndefined", [](WindowManager& w) { w.CloseWindow(255); }, 13,
                   "Attempt to close an undefined window"},
        MisuseCase{"CloseClosed", [](WindowManager& w) { w.CloseWindow(1); }, 14,
                   "Attempt to close an already closed window"},
        MisuseCase{"SelectUndefined", [](WindowManager& w) { w.SelectWindow(7); }, 15,
                   "Attempt to select an undefined window"},
        MisuseCase{"SelectClosed", [](WindowManager& w) { w.SelectWindow(1); }, 16,
                   "Attempt to select a closed window"},
        MisuseCase{"UnusedCodeSeventeenKeepsItsSpelling", [](WindowManager& w) { w.ReportWindowError(17); }, 17,
                   "Attampt to select a hidden window"},
        MisuseCase{"UnusedCodeTwentyFiveKeepsItsSpelling", [](WindowManager& w) { w.ReportWindowError(25); }, 25,
                   "Attempt to dislay a closed window"},
        MisuseCase{"UnusedCodeThirtySharesTheTextOfFour", [](WindowManager& w) { w.ReportWindowError(30); }, 30,
                   "Illegal window coordinates"},
        MisuseCase{"LastCode", [](WindowManager& w) { w.ReportWindowError(35); }, 35,
                   "Memory allocation error when moving window"},
        MisuseCase{"CodeOutsideTheTable", [](WindowManager& w) { w.ReportWindowError(36); }, 36,
                   "Window error 36"}),
    [](const ::testing::TestParamInfo<MisuseCase>& tested) { return std::string(tested.param.name); });

// The failed report leaves 9 in LastWindowError and the cursor on row 2, so the test can tell a
// code that was reset from one that was never set.
TEST_F(WindowManagerTest, SuccessPrintsNothingAndLeavesZero) {
  windows.ReportWindowError(9);
  DefineOne(windows);
  EXPECT_EQ(windows.LastWindowError, 0);
  EXPECT_EQ(console.WhereY(), 2) << "only the earlier message moved the cursor";
}

// The inside is columns 11 to 59 and rows 6 to 7. The message joins "second" on the lower row, 6 +
// 40 = 46 characters, which fits in 49, so only its line end causes the scroll.
TEST_F(WindowManagerTest, AMessageOnTheLastRowScrollsTheWindow) {
  Define(1, 10, 5, 60, 8);  // text region 49 x 2
  windows.OpenWindow(1);
  console.WriteLine("first");
  console.Write("second");
  windows.OpenWindow(1);
  // The message goes on at the cursor; its line end scrolls "first" away.
  EXPECT_EQ(TrimmedRow(screen, 6, 11, 59), "secondAttempt to open an already opened window");
  EXPECT_EQ(TrimmedRow(screen, 7, 11, 59), "");
  EXPECT_EQ(console.WhereY(), 2);
}

TEST_F(WindowManagerTest, DescriptorMemoryShortageLeavesTheWindowUndefined) {
  // Refuses only requests of the descriptor's size, so other allocations still succeed.
  heap.RefuseWhen([](std::size_t bytes) { return bytes == sizeof(WDR); });
  DefineOne(windows);
  EXPECT_EQ(windows.LastWindowError, 2);
  EXPECT_EQ(Row(1), "Memory allocation error when creating WDR");
  EXPECT_FALSE(windows.IsDefined(1));
  EXPECT_EQ(windows.DefinedCount, 1);
}

// While only window zero exists, each definition first takes the size from the console and then
// checks the coordinates. The failed attempt adds no window, so it doesn't freeze the size; the
// successful one does.
TEST_F(WindowManagerTest, TheScreenSizeFollowsTheConsoleUntilTheFirstWindowIsDefined) {
  console.SetWindow(1, 1, 60, 20);
  windows.DefineWindow(Unframed(1, 1, 1, 70, 5));  // refreshed even when it fails
  EXPECT_EQ(windows.LastWindowError, 4);
  EXPECT_EQ(windows.ScreenCols, 60);
  EXPECT_EQ(windows.WindowTable[0]->X2, 60);
  EXPECT_EQ(windows.WindowTable[0]->Y2, 20);
  // Corners exactly on the 60 by 20 limit are accepted.
  windows.DefineWindow(Unframed(1, 1, 1, 60, 20));
  EXPECT_EQ(windows.LastWindowError, 0);
  console.SetWindow(1, 1, 80, 25);
  // Column 70 would fit the console's 80 columns again, but it is measured against the stored 60.
  windows.DefineWindow(Unframed(2, 1, 1, 70, 5));
  EXPECT_EQ(windows.LastWindowError, 4) << "the size is no longer refreshed";
  EXPECT_EQ(windows.ScreenCols, 60);
}

// Overlong text is cut silently, not refused: the frame from 9 characters to 8, the title from 90
// to 80.
TEST_F(WindowManagerTest, DefiningStoresTheFieldsCutToTheirMaximaAndDrawsNothing) {
  const std::string longTitle(90, 't');
  windows.DefineWindow({.Number = 9,
                        .X1 = 2,
                        .Y1 = 3,
                        .X2 = 40,
                        .Y2 = 12,
                        .Attr = 0x1F,
                        .Frame = "123456789",
                        .FrameAttr = 0x01,
                        .Title = longTitle,
                        .TitleAttr = 0x0E,
                        .TitleJust = kJustifyRight,
                        .Footer = "foot",
                        .FooterAttr = 0x0C,
                        .FooterJust = kJustifyLeft,
                        .Options = 0x0D});
  const WDR& w = *windows.WindowTable[9];
  EXPECT_EQ(w.Frame.view(), "12345678");
  EXPECT_EQ(w.Title.size(), 80u);
  EXPECT_EQ(w.Footer.view(), "foot");
  EXPECT_EQ(std::tuple(w.X1, w.Y1, w.X2, w.Y2, w.Attr, w.FrameAttr, w.TitleAttr, w.TitleJust),
            std::tuple(2, 3, 40, 12, 0x1F, 0x01, 0x0E, 2));
  // A new definition is closed, with its cursor at 1,1 and no saved colour.
  EXPECT_EQ(std::tuple(w.FooterAttr, w.FooterJust, w.Options, w.State, w.CursorX, w.CursorY, w.SavedAttr),
            std::tuple(0x0C, 0, 0x0D, 0, 1, 1, 0));
  EXPECT_FALSE(w.SavedScreen);
  // Row 3 would hold the top edge if defining drew anything.
  EXPECT_EQ(Row(3), "");
}

// The dots fill rows 1 and 2, so each cell that opening leaves alone stays visible. In row 2
// columns 5 and 15 become the sides, 6 to 14 are cleared and the dots outside remain.
TEST_F(WindowManagerTest, OpeningDrawsTheFrameClearsTheInsideAndMakesItTheTextRegion) {
  console.Write(std::string(80, '.'));
  console.Write(std::string(80, '.'));
  Define(1, 5, 1, 15, 3, OptClearOnOpen | OptFramed, 0x1E);
  windows.OpenWindow(1);
  EXPECT_EQ(TrimmedRow(screen, 1, 5, 15), "\xDA\xC4\xC4\xC4 T \xC4\xC4\xC4\xBF");
  EXPECT_EQ(TrimmedRow(screen, 2, 1, 20), "....\xB3         \xB3.....");
  EXPECT_EQ(testing::AttrAt(screen, 6, 2), 0x1E);
  // Three rows less the top and bottom edges leave a text region one row high.
  EXPECT_EQ(console.Window(), (ScreenRect(6, 2, 14, 2)));
  EXPECT_EQ(console.TextAttr(), 0x1E);
  EXPECT_EQ(windows.CurrentWindow, 1);
  EXPECT_TRUE(windows.IsOpen(1));
}

// Without OptTextOnFrame the first region would be 6,6 to 14,8. Window 2 gets its full rectangle
// for another reason: its options lack OptFramed, even though its definition carries frame
// characters.
TEST_F(WindowManagerTest, TextOnFrameMakesTheWholeRectangleTheTextRegion) {
  Define(1, 5, 5, 15, 9, OptClearOnOpen | OptFramed | OptTextOnFrame);
  windows.OpenWindow(1);
  EXPECT_EQ(console.Window(), (ScreenRect(5, 5, 15, 9)));
  Define(2, 20, 5, 30, 9, OptClearOnOpen);
  // Goes to window 1, still current here, whose text starts on its top left corner and so replaces
  // the first two frame characters.
  console.Write("xx");
  windows.OpenWindow(2);
  EXPECT_EQ(console.Window(), (ScreenRect(20, 5, 30, 9)));
  EXPECT_EQ(TrimmedRow(screen, 5, 5, 15), "xx\xC4\xC4 T \xC4\xC4\xC4\xBF") << "text may cover the frame";
}

// Two columns are both taken by the sides, so the inside would run from column 11 to column 10.
// The region stays the whole screen, and "keep" proves that it wasn't cleared in place of the
// missing inside.
TEST_F(WindowManagerTest, AFramedWindowWithoutAnInsideKeepsTheTextRegionAndClearsNothing) {
  console.Write("keep");
  Define(1, 10, 10, 11, 14);
  windows.OpenWindow(1);
  EXPECT_EQ(windows.LastWindowError, 0);
  EXPECT_EQ(Row(1), "keep");
  EXPECT_EQ(console.Window(), (ScreenRect(1, 1, 80, 25)));
}

TEST_F(WindowManagerTest, ReopeningAnOpenWindowRedrawsNothing) {
  Define(1, 10, 5, 30, 10);
  windows.OpenWindow(1);
  console.Write("typed");
  windows.OpenWindow(1);
  // A redraw would have wiped "typed" and sent the cursor home. The message continues after it
  // instead, and 14 of its characters fill the 19-column row before it wraps.
  EXPECT_EQ(TrimmedRow(screen, 6, 11, 29), "typedAttempt to ope");
}

// Window 2 lies within window 1 and saves what it covers. Closing it makes window zero current,
// not the window used before, so window 1 must be selected again to get its own state back.
TEST_F(WindowManagerTest, ClosingAPopUpPutsBackTheCellsAndSelectingGivesBackTheCursorAndColour) {
  Define(1, 1, 1, 40, 10);
  Define(2, 10, 3, 30, 8, OptClearOnOpen | OptSaveScreen | OptFramed);
  windows.OpenWindow(1);
  console.WriteLine("under the pop-up");
  console.SetColour(14);
  console.Write("A");
  // A copy of the whole screen, taken just before the pop-up covers part of it.
  const ScreenMemory before = screen;
  windows.OpenWindow(2);
  console.Write("in B");
  windows.CloseWindow(2);
  EXPECT_EQ(windows.CurrentWindow, 0);
  for (int row = 3; row <= 8; ++row) EXPECT_EQ(testing::RowText(screen, row), testing::RowText(before, row));
  windows.SelectWindow(1);
  EXPECT_EQ(windows.CurrentWindow, 1);
  EXPECT_EQ(console.WhereX(), 2);
  EXPECT_EQ(console.WhereY(), 2);
  EXPECT_EQ(console.TextAttr(), 0x0E);
  // The saved cells are let go once they are back on the screen.
  EXPECT_FALSE(windows.WindowTable[2]->SavedScreen);
}

// Putting back window 1's cells must not disturb the region, cursor or colour of window 2, which
// is in use throughout.
TEST_F(WindowManagerTest, ClosingAWindowThatIsNotCurrentKeepsTheCurrentOne) {
  Define(1, 1, 1, 40, 10, OptClearOnOpen | OptSaveScreen | OptFramed);
  Define(2, 41, 1, 80, 10);
  windows.OpenWindow(1);
  windows.OpenWindow(2);
  console.SetColour(12);
  console.Write("abc");
  windows.CloseWindow(1);
  EXPECT_EQ(windows.LastWindowError, 0);
  EXPECT_EQ(windows.CurrentWindow, 2);
  EXPECT_EQ(console.Window(), (ScreenRect(42, 2, 79, 9)));
  EXPECT_EQ(console.WhereX(), 4);
  EXPECT_EQ(console.TextAttr(), 0x0C);
  // The 40 blanks can be read because window 2's frame starts in column 41 and keeps the row from
  // being trimmed.
  EXPECT_EQ(Row(1).substr(0, 40), std::string(40, ' ')) << "window 1's area is back";
}

// Colour and cursor are changed before opening, since opening window 1 is the moment when window
// zero's state is stored.
TEST_F(WindowManagerTest, ClosingTheCurrentWindowReturnsToWindowZeroAsItWasLeft) {
  console.SetColour(10);
  console.GoTo(7, 20);
  Define(1, 10, 5, 30, 10);
  windows.OpenWindow(1);
  windows.CloseWindow(1);
  EXPECT_EQ(windows.CurrentWindow, 0);
  EXPECT_EQ(console.Window(), (ScreenRect(1, 1, 80, 25)));
  EXPECT_EQ(console.WhereX(), 7);
  EXPECT_EQ(console.WhereY(), 20);
  EXPECT_EQ(console.TextAttr(), 0x0A);
  EXPECT_FALSE(windows.IsOpen(1));
  // Index 9 is column 10, the left side of the closed window's frame.
  EXPECT_EQ(Row(6).substr(9, 3), "\xB3  ") << "without a saved screen the picture stays";
}

// Selecting the current window stores its cursor before restoring it. Were the storing skipped,
// the cursor would jump back to 1,1, where opening had put it.
TEST_F(WindowManagerTest, SelectingWindowZeroAlwaysSucceedsAndSelectsStoreTheCursorEvenOfTheSameWindow) {
  Define(1, 10, 5, 30, 10);
  windows.OpenWindow(1);
  console.GoTo(3, 2);
  windows.SelectWindow(1);
  EXPECT_EQ(console.WhereX(), 3);
  EXPECT_EQ(console.WhereY(), 2);
  windows.SelectWindow(0);
  EXPECT_EQ(windows.LastWindowError, 0);
  EXPECT_EQ(windows.WindowTable[1]->CursorX, 3);
  EXPECT_EQ(windows.WindowTable[1]->CursorY, 2);
}

TEST_F(WindowManagerTest, SaveMemoryShortageLeavesThePreviousWindowCurrentAndReportsInIt) {
  Define(1, 1, 1, 40, 10);
  Define(2, 10, 3, 30, 8, OptClearOnOpen | OptSaveScreen | OptFramed);
  windows.OpenWindow(1);
  // The save buffer for window 2: columns 10 to 30 make 21, rows 3 to 8 make 6, at two bytes a
  // cell, 252 bytes in all. Window 1 is already open and asks for no such buffer.
  heap.RefuseWhen([](std::size_t bytes) { return bytes == 21u * 6u * 2u; });
  windows.OpenWindow(2);
  EXPECT_EQ(windows.LastWindowError, 11);
  EXPECT_EQ(windows.CurrentWindow, 1);
  EXPECT_FALSE(windows.IsOpen(2));
  // The inside of window 1 is 38 columns wide, so the message wraps within it after "w".
  EXPECT_EQ(TrimmedRow(screen, 2, 2, 39), "Memory allocation error when opening w");
  EXPECT_EQ(TrimmedRow(screen, 3, 2, 39), "indow");
}

// Opening starts afresh from the definition, unlike selecting, which brings back the last cursor
// and colour.
TEST_F(WindowManagerTest, AReopenedWindowStartsAtTheTopLeftInItsAttribute) {
  Define(1, 10, 5, 30, 10);
  windows.OpenWindow(1);
  console.SetColour(12);
  console.Write("moved");
  windows.CloseWindow(1);
  windows.OpenWindow(1);
  EXPECT_EQ(console.WhereX(), 1);
  EXPECT_EQ(console.WhereY(), 1);
  EXPECT_EQ(console.TextAttr(), 0x0F);
}

// A defined but closed window answers false, while an undefined number throws. Callers who don't
// know whether a number is in use must ask IsDefined first.
TEST_F(WindowManagerTest, AskingWhetherAWindowNeverDefinedIsOpenIsAFault) {
  DefineOne(windows);
  EXPECT_FALSE(windows.IsOpen(1));
  EXPECT_TRUE(windows.IsOpen(0));
  for (int n : {2, 14, 255}) EXPECT_THROW((void)windows.IsOpen(static_cast<std::uint8_t>(n)), std::out_of_range) << n;
}

TEST_F(WindowManagerTest, CursorShapeAndAttributes) {
  windows.SetCursorHidden(true);
  EXPECT_EQ(screen.CursorShape(), 0x2000);
  EXPECT_FALSE(console.Cursor().visible);
  windows.SetCursorHidden(false);
  EXPECT_EQ(screen.CursorShape(), 0x0607);
  EXPECT_EQ(MakeAttr(15, 0), 15);
  // The second argument counts sixteens: 1 * 16 + 14 = 0x1E.
  EXPECT_EQ(MakeAttr(14, 1), 0x1E);
  EXPECT_EQ(MakeAttr(15, 15), 0xFF);
  // 16 * 16 + 3 = 259, which leaves 3 in a byte.
  EXPECT_EQ(MakeAttr(3, 16), 3) << "taken modulo 256";
  // 7 and 5 differ only in the bit worth 2, so this pair shows that the save option depends on
  // that bit.
  EXPECT_TRUE(HasBits(7, OptSaveScreen));
  EXPECT_FALSE(HasBits(5, OptSaveScreen));
}

}  // namespace
}  // namespace basket
