/*
 * Draws frames and copies cells with ScreenRegions on a screen held in memory, then checks the
 * characters, the attributes and the display's log of port accesses. The fixture has two
 * ScreenRegions on the same screen, display and heap, one plain and one with retrace timing, so a
 * test picks the path it needs and can mix both. The screen starts full of dots, which makes a
 * cell nobody should have touched easy to tell. Timed copies are checked through the scripted
 * status values and the order of the log, and faults through what was not asked of the heap or the
 * display.
 */
#include "windows/screen_regions.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/fake_display.h"
#include "support/screen_text.h"

namespace basket {
namespace {

using testing::FakeDisplay;

// Three different values, none equal to the 0x07 of the background, so an attribute alone tells
// whether the border, the title or the footer wrote a cell.
constexpr std::uint8_t kFrameAttr = 0x01;
constexpr std::uint8_t kTitleAttr = 0x0E;
constexpr std::uint8_t kFooterAttr = 0x0C;

class ScreenRegionsTest : public ::testing::Test {
 protected:
  // Columns and rows count from 1, and Put takes the column first.
  ScreenRegionsTest() {
    for (int row = 1; row <= ScreenMemory::kRows; ++row) {
      for (int column = 1; column <= ScreenMemory::kColumns; ++column) screen.Put(column, row, Cell{'.', 0x07});
    }
  }

  // Frame positions shown as their digits, so each cell tells which one it took.
  FrameDescription Numbered(std::string_view title = "", std::uint8_t titleJust = 1, std::string_view footer = "",
                            std::uint8_t footerJust = 1) const {
    // The digits run clockwise from the top left corner: 1, 2 and 3 are the top line, 4 the right
    // side, 5, 6 and 7 the bottom line from right to left, and 8 the left side. Justification 0 is
    // left, 1 centred and 2 right.
    return FrameDescription{"12345678", title, footer, titleJust, footerJust, kFrameAttr, kTitleAttr, kFooterAttr};
  }

  // Reads from the top left corner of the screen, so it suits only frames drawn at column 1, row
  // 1.
  std::vector<std::string> Drawn(int width, int height) const {
    std::vector<std::string> rows;
    for (int row = 1; row <= height; ++row) rows.push_back(testing::RowText(screen, row, 1, width));
    return rows;
  }

  // The order of these members matters: the display is built on the screen, and both ScreenRegions
  // on the display and the heap, so each must be declared after what it uses.
  ScreenMemory screen;
  FakeDisplay display{screen};
  Heap heap;
  ScreenRegions regions{display, heap, /*snowCheck=*/false};
  // The same screen on a display that needs retrace timing.
  ScreenRegions timedRegions{display, heap, /*snowCheck=*/true};
};

struct FrameCase {
  const char* name;
  const char* frame;
  // Also the right column, and height the bottom row, because the test draws each frame from 1, 1
  // and the corners are inclusive.
  int width;
  int height;
  const char* title;
  std::uint8_t titleJust;
  std::vector<std::string> expected;
};
// Test names show the case, not its bytes.
void PrintTo(const FrameCase& c, std::ostream* out) { *out << c.name; }


// Takes the parameter interface alone, since the fixture already derives from Test and
// TestWithParam would bring in a second Test base.
class FrameTest : public ScreenRegionsTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameTest, DrawsTheBorderCells) {
  const FrameCase& c = GetParam();
  FrameDescription frame = Numbered(c.title, c.titleJust);
  // Replaces only the border characters; the title and the attributes stay as Numbered set them.
  frame.Frame = c.frame;
  regions.DrawFrame({1, 1, c.width, c.height}, frame);
  EXPECT_EQ(Drawn(c.width, c.height), c.expected);
}

// A short frame string repeats its last character for the missing positions: with "abc", positions
// 3 to 8 are all c. Where edges fall on the same cells the later one wins: a frame one column wide
// shows its right side, and one row high its bottom line. Width 9 with a title of 2 leaves 5 of
// the 7 cells between the corners, split as 2 on the left and 3 on the right. Titles too long for
// those cells are cut to their start, whatever the justification.
INSTANTIATE_TEST_SUITE_P(
    Shapes, FrameTest,
    ::testing::Values(
        FrameCase{"AllEightPositions", "12345678", 5, 4, "", 1, {"12223", "8...4", "8...4", "76665"}},
        FrameCase{"EmptyFrameIsBlanks", "", 4, 3, "", 1, {"    ", " .. ", "    "}},
        FrameCase{"OneCharacterEverywhere", "*", 4, 3, "", 1, {"****", "*..*", "****"}},
        FrameCase{"ThreeCharactersLendTheLast", "abc", 5, 3, "", 1, {"abbbc", "c...c", "ccccc"}},
        FrameCase{"WidthOne", "12345678", 1, 3, "T", 1, {"3", "4", "5"}},
        FrameCase{"WidthTwoShowsNoTitle", "12345678", 2, 3, "Title", 1, {"13", "84", "75"}},
        FrameCase{"OneRowShowsTheBottomLine", "12345678", 5, 1, "", 1, {"76665"}},
        FrameCase{"TitleOfWidthLessTwoFillsTheEdgeLeft", "12345678", 6, 2, "abcd", 0, {"1abcd3", "766665"}},
        FrameCase{"TitleOfWidthLessTwoFillsTheEdgeCentred", "12345678", 6, 2, "abcd", 1, {"1abcd3", "766665"}},
        FrameCase{"TitleOfWidthLessTwoFillsTheEdgeRight", "12345678", 6, 2, "abcd", 2, {"1abcd3", "766665"}},
        FrameCase{"LeftStartsInColumnTwo", "12345678", 8, 2, "ab", 0, {"1ab22223", "76666665"}},
        FrameCase{"RightEndsInColumnWidthLessOne", "12345678", 8, 2, "ab", 2, {"12222ab3", "76666665"}},
        FrameCase{"CentredLeavesTheOddCellOnTheRight", "12345678", 9, 2, "ab", 1, {"122ab2223", "766666665"}},
        FrameCase{"LongLeftTitleKeepsItsStart", "12345678", 6, 2, "abcdefgh", 0, {"1abcd3", "766665"}},
        FrameCase{"LongCentredTitleStaysBetweenTheCorners", "12345678", 6, 2, "abcdefgh", 1, {"1abcd3", "766665"}},
        FrameCase{"LongRightTitleStaysBetweenTheCorners", "12345678", 6, 2, "abcdefgh", 2, {"1abcd3", "766665"}}),
    [](const ::testing::TestParamInfo<FrameCase>& tested) { return std::string(tested.param.name); });

TEST_F(ScreenRegionsTest, CentresTheMainMenuTitleAsInTheWorkedExample) {
  // Columns 23 to 57 make a width of 35, so 33 cells lie between the corners. The title takes 11
  // and leaves 22, or 11 on each side, which starts it in column 13 of the line.
  regions.DrawFrame({23, 12, 57, 24}, Numbered(" MAIN MENU "));
  EXPECT_EQ(testing::RowText(screen, 12, 23, 57), "1" + std::string(11, '2') + " MAIN MENU " + std::string(11, '2') + "3");
  EXPECT_EQ(testing::AttrAt(screen, 23 + 12, 12), kTitleAttr);  // column 13 of the line
  // The last border cell before the title; the next check takes the first one after it, column 24
  // of the line.
  EXPECT_EQ(testing::AttrAt(screen, 23 + 11, 12), kFrameAttr);
  EXPECT_EQ(testing::AttrAt(screen, 23 + 23, 12), kFrameAttr);
}

TEST_F(ScreenRegionsTest, CentredWithAnOddRemainderPutsTheSpareCellRight) {
  // Of the 33 cells between the corners the title takes 10 and leaves 23: 11 go to the left and 12
  // to the right.
  regions.DrawFrame({1, 1, 35, 2}, Numbered("0123456789"));
  const std::string top = testing::RowText(screen, 1, 1, 35);
  EXPECT_EQ(top.find('0'), 12u);  // column 13
  EXPECT_EQ(top.substr(1, 11), std::string(11, '2'));
  EXPECT_EQ(top.substr(22, 12), std::string(12, '2'));
}

TEST_F(ScreenRegionsTest, FooterUsesItsOwnJustificationAndAttribute) {
  // The title is left justified and the footer right justified, so a mix-up of the two settings
  // would move both.
  regions.DrawFrame({1, 1, 10, 3}, Numbered("T", 0, "end", 2));
  EXPECT_EQ(testing::RowText(screen, 1, 1, 10), "1T22222223");
  EXPECT_EQ(testing::RowText(screen, 3, 1, 10), "766666end5");
  EXPECT_EQ(testing::AttrAt(screen, 2, 1), kTitleAttr);
  EXPECT_EQ(testing::AttrAt(screen, 8, 3), kFooterAttr);
  EXPECT_EQ(testing::AttrAt(screen, 1, 2), kFrameAttr);
  EXPECT_EQ(testing::AttrAt(screen, 5, 2), 0x07) << "the inside is never touched";
}

TEST_F(ScreenRegionsTest, AdapterDetectionSetsTheSegmentAndTheRetraceTiming) {
  struct Case {
    std::uint16_t equipment;
    bool answers;
    std::uint16_t segment;
    bool snowCheck;
  };
  // The expected segment depends on the equipment value alone. Timing is expected only where the
  // segment is 0xB800 and the display does not answer the adapter query.
  for (const Case& c : {Case{0x0030, false, 0xB000, false}, Case{0x0020, true, 0xB800, false},
                        Case{0x0020, false, 0xB800, true}, Case{0x0010, false, 0xB800, true}}) {
    display.equipment = c.equipment;
    display.answersAdapterQuery = c.answers;
    // Built with timing on, so the cases that expect it off prove that InitScreenAccess clears it
    // and does not just leave the constructor's value.
    ScreenRegions detected{display, heap, /*snowCheck=*/true};
    detected.InitScreenAccess();
    EXPECT_EQ(detected.VideoSegment(), c.segment) << c.equipment;
    EXPECT_EQ(detected.SnowCheck(), c.snowCheck) << c.equipment;
  }
  // The display still holds the settings of the last case in the loop.
  EXPECT_FALSE(NeedsRetraceTiming(display) && AdapterIsMonochrome(display));
}

TEST_F(ScreenRegionsTest, SavedRegionHoldsTheRowsCharacterThenAttribute) {
  screen.Put(3, 2, Cell{'a', 0x1E});
  screen.Put(5, 3, Cell{'b', 0x4F});
  SavedBlock block;
  regions.SaveRegion({3, 2, 5, 3}, block);
  ASSERT_TRUE(block);
  EXPECT_EQ(block[0], 'a');
  EXPECT_EQ(block[1], 0x1E);
  // The region is 3 cells wide and a cell takes 2 bytes, so row 1, column 2 of the block, counted
  // from 0, lies at (1 * 3 + 2) * 2 = 10, with its attribute at 11.
  EXPECT_EQ(block[(1 * 3 + 2) * 2], 'b');
  EXPECT_EQ(block[(1 * 3 + 2) * 2 + 1], 0x4F);

  // Wipes the screen, so that the cells checked below can only have come from the block.
  screen = ScreenMemory();
  regions.RestoreRegion({3, 2, 5, 3}, block);
  // Restoring uses the block up, so the same one cannot be restored twice.
  EXPECT_FALSE(block);
  EXPECT_EQ(screen.At(3, 2), (Cell{'a', 0x1E}));
  EXPECT_EQ(screen.At(5, 3), (Cell{'b', 0x4F}));
  EXPECT_EQ(screen.At(4, 3), (Cell{'.', 0x07}));
  EXPECT_EQ(screen.At(6, 3), (Cell{' ', 0x07})) << "only the rectangle comes back";
}

TEST_F(ScreenRegionsTest, SavingTheWholeScreenAsksFor4000BytesAndReadsNothingWithoutThem) {
  std::size_t asked = 0;
  heap.YieldNoneOnFailure();
  // Records the size asked for and refuses it by returning true. The whole screen is 80 * 25 cells
  // of 2 bytes, hence 4000.
  heap.RefuseWhen([&](std::size_t bytes) {
    asked = bytes;
    return true;
  });
  SavedBlock block;
  // The timed object is used because each word it copied would leave entries in the log, which has
  // to stay empty.
  timedRegions.SaveRegion({1, 1, 80, 25}, block);
  EXPECT_EQ(asked, 4000u);
  EXPECT_FALSE(block);
  EXPECT_EQ(display.textBufferRequests, 0);
  EXPECT_EQ(display.log, "");
}

TEST_F(ScreenRegionsTest, CopiesRunAwayFromTheOverlap) {
  // Cells 1..4 of row 1 hold A B C D; each copy moves three cells by one.
  for (int column = 1; column <= 4; ++column) screen.Put(column, 1, Cell{static_cast<std::uint8_t>('A' + column - 1), 7});
  // Six bytes are three cells. Copied first to last, the A would be read again after each store
  // and the row would end as AAAA.
  regions.CopyToScreen(regions.ScreenAt(1, 1), regions.ScreenAt(2, 1), 6);  // source lower: last to first
  EXPECT_EQ(testing::RowText(screen, 1, 1, 4), "AABC");
  // Starts from the AABC left above. Here the direction must be the other one: last to first would
  // spread the C over the whole row.
  regions.CopyFromScreen(regions.ScreenAt(2, 1), regions.ScreenAt(1, 1), 6);  // source higher: first to last
  EXPECT_EQ(testing::RowText(screen, 1, 1, 4), "ABCC");
}

TEST_F(ScreenRegionsTest, OffsetsAreComparedAsSignedNumbers) {
  // An offset of 0x8000 or more counts as below 0, so a copy from it runs last
  // to first even onto offset 0. The destination lies two bytes above the
  // source in the same memory, where only last to first copies cleanly.
  std::vector<std::uint8_t> memory(0x8010, 0);
  for (int i = 0; i < 8; ++i) memory[static_cast<std::size_t>(0x8000 + i)] = static_cast<std::uint8_t>('a' + i);
  // As a signed 16-bit number 0x8000 is -32768, which is below the destination's offset 0, so the
  // source counts as the lower one.
  FarAddress high{memory.data(), 0x8000};
  FarAddress overlapping{memory.data() + 0x8002, 0x0000};  // two bytes above the source, offset 0
  // The words ab, cd and ef move up by two bytes, so ab stays in front and gh is overwritten.
  regions.CopyToScreen(high, overlapping, 6);
  EXPECT_EQ(std::string(memory.begin() + 0x8000, memory.begin() + 0x8008), "ababcdef")
      << "an unsigned comparison would have copied first to last and smeared the first word";
}

TEST_F(ScreenRegionsTest, NothingIsCopiedForAByteCountBelowTwoAndAnOddByteStays) {
  std::array<std::uint8_t, 4> source{'x', 0x1F, 'y', 0x2F};
  // The byte count is halved to whole words: 0 and 1 give none, and the 3 used further down gives
  // one, which leaves the y behind.
  timedRegions.CopyToScreen(FarAddress{source.data(), 0}, timedRegions.ScreenAt(1, 1), 0);
  timedRegions.CopyToScreen(FarAddress{source.data(), 0}, timedRegions.ScreenAt(1, 1), 1);
  EXPECT_EQ(display.log, "") << "no port is read for nothing";
  EXPECT_EQ(screen.At(1, 1), (Cell{'.', 0x07}));
  timedRegions.CopyToScreen(FarAddress{source.data(), 0}, timedRegions.ScreenAt(1, 1), 3);
  EXPECT_EQ(screen.At(1, 1), (Cell{'x', 0x1F}));
  EXPECT_EQ(screen.At(2, 1), (Cell{'.', 0x07}));
}

TEST_F(ScreenRegionsTest, RetraceTimedWordsToTheScreenWaitForTheStartOfARetrace) {
  std::array<std::uint8_t, 2> source{'z', 0x1E};
  bool storedBeforeUnmask = false;
  // Looks at the cell at the moment of unmasking, which proves the word was stored while the
  // display was still masked.
  display.onUnmask = [&] { storedBeforeUnmask = screen.At(1, 1) == Cell{'z', 0x1E}; };
  // In a retrace, out of it, masked: nothing yet, then a vertical retrace alone.
  display.statuses = {1, 0, 0, 8};
  timedRegions.CopyToScreen(FarAddress{source.data(), 0}, timedRegions.ScreenAt(1, 1), 2);
  // S is a status read with its value, M the masking and U the unmasking. The leading 1 is waited
  // out first, so that the word goes at the start of a retrace and not in the middle of one. For
  // writing, 8 alone is enough to go ahead.
  EXPECT_EQ(display.log, "S1 S0 M S0 S8 U ");
  EXPECT_TRUE(storedBeforeUnmask);
}

TEST_F(ScreenRegionsTest, RetraceTimedWordsFromTheScreenWaitForAHorizontalRetrace) {
  screen.Put(1, 1, Cell{'q', 0x2A});
  std::array<std::uint8_t, 2> into{};
  // A vertical retrace bit alone does not do for reading.
  display.statuses = {0, 8, 1};
  timedRegions.CopyFromScreen(timedRegions.ScreenAt(1, 1), FarAddress{into.data(), 0}, 2);
  // The 8 is read and passed over, and the word is fetched only after the 1.
  EXPECT_EQ(display.log, "S0 M S8 S1 U ");
  EXPECT_EQ(into[0], 'q');
  EXPECT_EQ(into[1], 0x2A);
}

// Retrace-timed copies end on every display: the program's own colour VGA,
// whose status goes in and out of retrace, and one stuck in either state,
// where each word is moved after a bounded wait.
TEST(RetraceTimedCopies, EndOnEveryDisplay) {
  // Gives the same status on every read, so a wait for a change can end only by its own limit.
  struct StuckDisplay : testing::FakeDisplay {
    StuckDisplay(ScreenMemory& screen, std::uint8_t status) : FakeDisplay(screen), stuckAt(status) {}
    std::uint8_t ReadStatusRegister() override { return stuckAt; }
    std::uint8_t stuckAt;
  };
  const std::array<std::uint8_t, 4> source{'o', 0x1E, 'k', 0x1E};
  {
    ScreenMemory screen;
    ColourVgaPlatform vga(screen);
    Heap heap;
    ScreenRegions timed(vga, heap, /*snowCheck=*/true);
    // FarAddress takes a pointer to writable bytes, hence the cast; the array is only the source
    // of the copy.
    timed.CopyToScreen(FarAddress{const_cast<std::uint8_t*>(source.data()), 0}, timed.ScreenAt(1, 1), 4);
    // Looks at the second cell, which is filled only if the copy went on past the first word.
    EXPECT_EQ(screen.At(2, 1), (Cell{'k', 0x1E}));
  }
  // 0x09 has both bits set that the tests above use for a retrace, and 0x00 has neither, so each
  // value blocks a different wait.
  for (const std::uint8_t status : {std::uint8_t{0x09}, std::uint8_t{0x00}}) {
    // A new screen for each status, so that cells written in an earlier pass cannot satisfy the
    // check.
    ScreenMemory screen;
    StuckDisplay stuck(screen, status);
    Heap heap;
    ScreenRegions timed(stuck, heap, /*snowCheck=*/true);
    timed.CopyToScreen(FarAddress{const_cast<std::uint8_t*>(source.data()), 0}, timed.ScreenAt(1, 1), 4);
    EXPECT_EQ(screen.At(2, 1), (Cell{'k', 0x1E})) << "status " << int{status};
    std::array<std::uint8_t, 2> into{};
    timed.CopyFromScreen(timed.ScreenAt(1, 1), FarAddress{into.data(), 0}, 2);
    EXPECT_EQ(into[0], 'o') << "status " << int{status};
  }
}

TEST_F(ScreenRegionsTest, EveryWordIsTimedByItselfAndABlockCopyReadsNoPort) {
  SavedBlock block;
  timedRegions.SaveRegion({1, 1, 3, 1}, block);
  std::size_t masks = 0;
  for (char c : display.log) masks += c == 'M' ? 1u : 0u;
  // Three cells are three words, each with its own masking, so the display is never masked for the
  // whole copy.
  EXPECT_EQ(masks, 3u);
  display.log.clear();
  // The block was saved by the timed object but is restored by the plain one, which may leave
  // nothing in the log, and neither may drawing a frame.
  regions.RestoreRegion({1, 1, 3, 1}, block);
  regions.DrawFrame({1, 1, 10, 5}, Numbered());
  EXPECT_EQ(display.log, "");
}

TEST_F(ScreenRegionsTest, ARegionOffTheScreenOrInvertedCannotBeMadeSoNothingIsRead) {
  std::size_t asked = 0;
  // Lets every request through and only records it, so asked stays 0 only if the heap was never
  // called.
  heap.RefuseWhen([&](std::size_t bytes) {
    asked = bytes;
    return false;
  });
  SavedBlock block;
  EXPECT_THROW(regions.SaveRegion({5, 1, 4, 1}, block), std::out_of_range) << "a negative width";
  EXPECT_THROW(regions.SaveRegion({1, 3, 80, 2}, block), std::out_of_range) << "a negative height";
  // Just one column too far: the screen ends at column 80, and the rows and columns begin at 1,
  // which the row 0 below breaks.
  EXPECT_THROW(regions.DrawFrame({70, 1, 81, 5}, Numbered()), std::out_of_range);
  EXPECT_THROW((void)regions.ScreenAt(81, 1), std::out_of_range);
  EXPECT_THROW((void)regions.ScreenAt(1, 0), std::out_of_range);
  EXPECT_EQ(asked, 0u);
  EXPECT_EQ(display.textBufferRequests, 0);
}

TEST_F(ScreenRegionsTest, RestoringWithoutASavedBlockIsAFault) {
  SavedBlock none;
  // An empty block raises an error before any cell is written, as the dot still at 1, 1 shows.
  EXPECT_THROW(regions.RestoreRegion({1, 1, 3, 1}, none), std::logic_error);
  EXPECT_EQ(screen.At(1, 1), (Cell{'.', 0x07}));
}

TEST(MinWordTest, IsTheSmallerAsUnsigned) {
  EXPECT_EQ(MinWord(3, 8), 3);
  EXPECT_EQ(MinWord(8, 3), 3);
  EXPECT_EQ(MinWord(5, 5), 5);
  // Read as a signed 16-bit number 0xFFFF would be -1 and therefore the smaller, so a result of 1
  // needs an unsigned comparison.
  EXPECT_EQ(MinWord(0xFFFF, 1), 1);
}

}  // namespace
}  // namespace basket
