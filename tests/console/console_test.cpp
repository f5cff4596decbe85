/*
 * Checks the console against a screen held in memory and a backend that plays back scripted keys.
 * A test queues keys or writes text, then reads the result from the screen's cells, the console's
 * cursor, the beep count or the frames the backend kept. Window coordinates count from 1 and
 * include both corners, and cursor positions are relative to the window except in Cursor(), which
 * gives the place on the screen.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <ostream>

#include "base/runtime_error.h"
#include "support/headless_backend.h"
#include "support/screen_text.h"

namespace basket {
namespace {

using testing::TrimmedRow;

class ConsoleTest : public ::testing::Test {
 protected:
  ScreenMemory screen;
  HeadlessBackend keys;
  // Built from the two members above, so it has to stay declared after them.
  Console console{screen, keys};
};

// 0x9E has the blink bit 0x80 set; without it 0x1E remains, yellow on blue. The fixture's
// untouched screen gives 0x07.
TEST_F(ConsoleTest, StartsWithTheAttributeAtTheCursorWithoutBlink) {
  ScreenMemory blinking;
  blinking.Put(1, 1, Cell{' ', 0x9E});
  Console fresh(blinking, keys);
  EXPECT_EQ(fresh.TextAttr(), 0x1E);
  EXPECT_EQ(console.TextAttr(), 0x07);
}

// Colours 16 to 31 mean colour minus 16 with blink: 20 over 0x10 keeps background 1, takes colour
// 4 and sets 0x80, which makes 0x94.
TEST_F(ConsoleTest, SetColourKeepsTheBackgroundAndTurnsHighValuesIntoBlink) {
  struct Case {
    std::uint8_t before;
    int n;
    std::uint8_t after;
  };
  const Case cases[] = {
      {0x07, 14, 0x0E}, {0x1F, 12, 0x1C}, {0x9F, 15, 0x1F},  // blink is cleared by a plain colour
      {0x10, 20, 0x94}, {0x00, 31, 0x8F}, {0x70, 16, 0xF0},
  };
  for (const Case& c : cases) {
    console.SetTextAttr(c.before);
    console.SetColour(c.n);
    EXPECT_EQ(console.TextAttr(), c.after) << "colour " << c.n << " over " << int{c.before};
  }
}

TEST_F(ConsoleTest, WindowsOutsideTheScreenOrInvertedAreIgnored) {
  console.SetWindow(10, 5, 20, 8);
  console.GoTo(3, 2);
  const ScreenRect kept = console.Window();
  // Each rectangle breaks one rule: column 0, right before left, column 81, bottom above top, row
  // 26.
  for (auto [x1, y1, x2, y2] : {std::array{0, 1, 5, 5}, {5, 1, 4, 5}, {1, 1, 81, 5}, {1, 6, 5, 5}, {1, 1, 5, 26}}) {
    console.SetWindow(x1, y1, x2, y2);
    EXPECT_EQ(console.Window(), kept);
  }
  // A refused window leaves the cursor alone too, while an accepted one sends it to the top left
  // corner.
  EXPECT_EQ(console.WhereX(), 3);
  console.SetWindow(1, 1, 80, 25);
  EXPECT_EQ(console.WhereX(), 1);
  EXPECT_EQ(console.WhereY(), 1);
}

TEST_F(ConsoleTest, GoToOutsideTheWindowIsIgnored) {
  console.SetWindow(10, 5, 20, 8);  // 11 x 4
  console.GoTo(11, 4);
  // Column 11 of a window that starts at 10 is screen column 10 + 11 - 1 = 20, and row 4 is 5 + 4
  // - 1 = 8.
  EXPECT_EQ(console.Cursor(), (CursorState{20, 8, true}));
  console.GoTo(12, 1);
  console.GoTo(1, 5);
  console.GoTo(0, 1);
  EXPECT_EQ(console.WhereX(), 11);
  EXPECT_EQ(console.WhereY(), 4);
}

TEST_F(ConsoleTest, OutputWrapsAtTheRightEdgeAndScrollsBelowTheLastLine) {
  console.SetWindow(11, 3, 15, 4);  // 5 x 2
  console.Write("abcdefg");
  EXPECT_EQ(TrimmedRow(screen, 3, 11, 15), "abcde");
  EXPECT_EQ(TrimmedRow(screen, 4, 11, 15), "fg");
  // The wrap comes with the fifth character and does not wait for a sixth, so "fghij" has already
  // moved up when Write returns.
  console.Write("hij");  // fills the last row and wraps: the window scrolls
  EXPECT_EQ(TrimmedRow(screen, 3, 11, 15), "fghij");
  EXPECT_EQ(TrimmedRow(screen, 4, 11, 15), "");
  EXPECT_EQ(console.WhereX(), 1);
  EXPECT_EQ(console.WhereY(), 2);
  EXPECT_EQ(TrimmedRow(screen, 3, 1, 10), "") << "nothing outside the window moves";
}

// The line end after "two" scrolls in the old attribute. The one after "three" scrolls again, now
// with colour 14, so the fresh row 2 must hold 0x0E even where no text was written.
TEST_F(ConsoleTest, ScrollingBlanksTheNewLineInTheCurrentAttribute) {
  console.SetWindow(1, 1, 10, 2);
  console.WriteLine("one");
  console.WriteLine("two");
  console.SetColour(14);
  console.WriteLine("three");
  EXPECT_EQ(TrimmedRow(screen, 1, 1, 10), "three");
  EXPECT_EQ(TrimmedRow(screen, 2, 1, 10), "");
  EXPECT_EQ(testing::AttrAt(screen, 5, 2), 0x0E);
}

TEST_F(ConsoleTest, ControlCharactersMoveTheCursorOrSound) {
  console.Write("abc\rX");
  EXPECT_EQ(TrimmedRow(screen, 1), "Xbc");
  console.Write("\nY");  // LF goes down without returning to column 1
  EXPECT_EQ(TrimmedRow(screen, 2), " Y");
  // The cursor stands in column 3 after the Y; CR takes it to column 1, both BS stay there, and Z
  // replaces the blank.
  console.Write("\r\b\bZ");  // BS stops at column 1
  EXPECT_EQ(TrimmedRow(screen, 2), "ZY");
  console.Write("\a");
  EXPECT_EQ(keys.Beeps(), 1);
  EXPECT_EQ(console.WhereX(), 2) << "BEL writes nothing";
}

TEST_F(ConsoleTest, OtherControlBytesAreGlyphs) {
  console.Write(std::string_view("\x01\x1B\x7F", 3));
  EXPECT_EQ(screen.At(1, 1).character, 0x01);
  EXPECT_EQ(screen.At(2, 1).character, 0x1B);
  EXPECT_EQ(screen.At(3, 1).character, 0x7F);
}

// The window is 4 x 2, so "inside" fills its first row and part of the second. Column 6 of row 3
// is the last cell inside and column 7 the first outside, which shows that the clearing stops at
// the edge.
TEST_F(ConsoleTest, ClearBlanksTheWindowInTheCurrentAttribute) {
  console.Write("outside");
  console.SetWindow(3, 2, 6, 3);
  console.SetColour(12);
  console.Write("inside");
  console.Clear();
  EXPECT_EQ(TrimmedRow(screen, 1), "outside");
  EXPECT_EQ(TrimmedRow(screen, 2), "");
  EXPECT_EQ(testing::AttrAt(screen, 6, 3), 0x0C);
  EXPECT_EQ(testing::AttrAt(screen, 7, 3), 0x07);
  EXPECT_EQ(console.WhereX(), 1);
  EXPECT_EQ(console.WhereY(), 1);
}

TEST_F(ConsoleTest, WritesNumbersWithoutLeadingBlanks) {
  console.WriteNumber(-32768);
  console.Write(" ");
  console.WriteNumber(0);
  EXPECT_EQ(TrimmedRow(screen, 1), "-32768 0");
}

// The backspace takes back the second k, and the keys with no place in a line leave neither a
// character in the result nor a mark on the screen.
TEST_F(ConsoleTest, ReadLineEchoesEditsAndEndsTheLine) {
  keys.PushKeys("Milkk\b");
  keys.PushExtended(scan::kLeft);  // no place in a line
  keys.PushKeys("\x1b\t");          // nor have Esc and Tab
  keys.PushLine("!");
  console.Write("> ");
  EXPECT_EQ(console.ReadLine(15), "Milk!");
  EXPECT_EQ(TrimmedRow(screen, 1), "> Milk!");
  EXPECT_EQ(console.WhereY(), 2);
  EXPECT_EQ(console.WhereX(), 1);
}

// The limit of 126 holds even when the caller asks for 200. The argument only shortens what is
// returned, not what is echoed. The run of x takes two rows of 80 columns, so the second line is
// found in row 3.
TEST_F(ConsoleTest, ReadLineTakesAtMost126AndKeepsTheFirstN) {
  keys.PushLine(std::string(130, 'x'));
  EXPECT_EQ(console.ReadLine(200).size(), 126u);
  keys.PushLine("Strawberry yoghurt");
  EXPECT_EQ(console.ReadLine(15), "Strawberry yogh");
  EXPECT_EQ(TrimmedRow(screen, 3), "Strawberry yoghurt") << "every typed character is shown";
}

// Backspace erases only what was typed in this call, so the "ab" written before it survives.
TEST_F(ConsoleTest, BackspaceOnAnEmptyLineDoesNothing) {
  console.Write("ab");
  keys.PushLine("\b\bc");
  EXPECT_EQ(console.ReadLine(), "c");
  EXPECT_EQ(TrimmedRow(screen, 1), "abc");
}

// The "e" stands alone in the second row. The first backspace removes it, and the second has to go
// back to the end of the row above to remove the "d".
TEST_F(ConsoleTest, BackspaceWalksBackOverAWrappedLine) {
  console.SetWindow(1, 1, 4, 3);
  keys.PushLine("abcde\b\b");
  EXPECT_EQ(console.ReadLine(), "abc");
  EXPECT_EQ(TrimmedRow(screen, 1, 1, 4), "abc");
  EXPECT_EQ(TrimmedRow(screen, 2, 1, 4), "");
}

struct IntegerCase {
  const char* typed;
  // The expected result after reduction to 16 bits, which need not be the number as typed.
  std::int16_t value;
};
// Test names show the typed keys, not the case's bytes.
void PrintTo(const IntegerCase& c, std::ostream* out) { *out << ::testing::PrintToString(std::string(c.typed)); }


class ReadIntegerTest : public ConsoleTest, public ::testing::WithParamInterface<IntegerCase> {};

TEST_P(ReadIntegerTest, ReadsTheFirstWordAsANumber) {
  keys.PushKeys(GetParam().typed);
  EXPECT_EQ(console.ReadInteger(), GetParam().value);
  // Nothing of the line may be left for the next read, even when words follow the number.
  EXPECT_EQ(keys.PendingKeys(), 0u);
}

// Values wrap to 16 bits: 70000 - 65536 = 4464, 32768 becomes -32768 and $ffff becomes -1. Lines
// with only blanks are passed over, and a long run of leading zeros is no overflow.
INSTANTIATE_TEST_SUITE_P(Syntax, ReadIntegerTest,
                         ::testing::Values(IntegerCase{"42\r", 42}, IntegerCase{"   -7\r", -7},
                                           IntegerCase{"\r  \r+12\r", 12}, IntegerCase{"$1F\r", 31},
                                           IntegerCase{"$ffff\r", -1}, IntegerCase{"-$10\r", -16},
                                           IntegerCase{"70000\r", 4464}, IntegerCase{"32768\r", -32768},
                                           IntegerCase{"5 and the rest\r", 5},
                                           IntegerCase{"0000000000000000000009\r", 9}));

TEST_F(ConsoleTest, ReadIntegerEndsTheProgramOnAWordThatIsNotANumber) {
  // "abc 5" is in the list because the first word decides; the reader does not look further for a
  // number.
  for (const char* typed : {"12a\r", "-\r", "$\r", "abc 5\r", "1.5\r", "$G\r"}) {
    keys.PushKeys(typed);
    try {
      (void)console.ReadInteger();
      ADD_FAILURE() << typed << " was taken as a number";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.Code(), 106) << typed;
      EXPECT_EQ(error.Message(), "Runtime error 106 at ReadInteger.");
    }
  }
}

// Unlike ReadInteger, this reader neither throws on a bad word nor wraps a decimal number that is
// too large. It beeps, removes the word and reads again, so three refused lines give three beeps
// and only the 7 stays on the screen.
TEST_F(ConsoleTest, KeyboardNumberRefusesABadWordAndReadsAgainInTheSamePlace) {
  console.Write("AISLE : ");
  keys.PushLine("12a");
  keys.PushLine("40000");  // a decimal number outside the 16-bit range
  keys.PushLine("-32769");
  keys.PushLine("7 ");
  EXPECT_EQ(console.ReadKeyboardNumber(), 7);
  EXPECT_EQ(keys.Beeps(), 3);
  EXPECT_EQ(TrimmedRow(screen, 1), "AISLE : 7");
  EXPECT_EQ(console.WhereY(), 2);
  // What the user saw while retyping: the refused word gone, the cursor back.
  const HeadlessBackend::Frame& retyping = keys.Frames()[4];
  // The four keys of the first line, Enter included, were read at frames 0 to 3, so frame 4 is the
  // wait for the next line's first key. Column 9 follows the eight characters of the prompt.
  EXPECT_EQ(TrimmedRow(retyping.screen, 1), "AISLE :");
  EXPECT_EQ(retyping.cursor, (CursorState{9, 1, true}));
}

TEST_F(ConsoleTest, KeyboardNumberTakesTheRangeLimitsAndHexPatterns) {
  keys.PushLine("-32768");
  keys.PushLine("32767");
  // Hex is taken as a 16-bit pattern, so $8000 is accepted as -32768 although it stands for 32768,
  // beyond the decimal limit.
  keys.PushLine("$8000");
  EXPECT_EQ(console.ReadKeyboardNumber(), -32768);
  EXPECT_EQ(console.ReadKeyboardNumber(), 32767);
  EXPECT_EQ(console.ReadKeyboardNumber(), -32768);
  EXPECT_EQ(keys.Beeps(), 0);
}

// A line without a word is no mistake, so it must not beep.
TEST_F(ConsoleTest, KeyboardNumberGoesOnPastEmptyLines) {
  console.SetWindow(1, 1, 20, 2);
  keys.PushLine("");
  keys.PushLine("  ");
  keys.PushLine("3");
  EXPECT_EQ(console.ReadKeyboardNumber(), 3);
  EXPECT_EQ(keys.Beeps(), 0);
}

TEST_F(ConsoleTest, ReadKeyPassesExtendedKeysAsTwoReads) {
  keys.PushExtended(scan::kF1);
  EXPECT_EQ(console.ReadKey(), 0);
  EXPECT_EQ(console.ReadKey(), scan::kF1);
  // The third read finds the queue empty, which proves that the key gave exactly two reads.
  EXPECT_THROW((void)console.ReadKey(), KeysExhausted);
}

TEST_F(ConsoleTest, TheCursorShownIsTheConsolePositionOnScreen) {
  console.SetWindow(24, 13, 56, 23);
  console.GoTo(24, 10);
  keys.PushKey('x');
  (void)console.ReadKey();
  // Column 24 + 24 - 1 = 47 and row 13 + 10 - 1 = 22.
  EXPECT_EQ(keys.Frames().back().cursor, (CursorState{47, 22, true}));
  screen.SetCursorShape(kCursorShapeHidden);
  // Visibility comes from the cursor shape kept in the screen, not from the console.
  EXPECT_FALSE(console.Cursor().visible);
}

}  // namespace
}  // namespace basket
