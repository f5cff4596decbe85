/*
 * Runs the whole program on a headless backend and checks what its main menu shows, which keys it
 * takes and what state it leaves. The keys are queued first and end in Q or q, because Run plays
 * the session through and returns 0 only once it has quit. The tests then look back through the
 * recorded frames, one for each wait for a key. A frame holds the screen as it stood at its wait,
 * while program.screen and program.windows hold what is left after the run.
 */
#include "screens/main_menu.h"

#include <gtest/gtest.h>

#include "program/program.h"
#include "screens/window_layout.h"
#include "support/headless_backend.h"
#include "support/screen_text.h"

namespace basket {
namespace {

using testing::ColourAt;
using testing::TrimmedRow;

class MainMenuTest : public ::testing::Test {
 protected:
  // Needs a run that has waited for at least one key, since front() on an empty sequence is
  // undefined.
  const ScreenMemory& FirstMenu() const { return keys.Frames().front().screen; }

  // Declared before program, which is built on it: members are constructed in this order and
  // destroyed in reverse.
  HeadlessBackend keys;
  Program program{keys};
};

TEST_F(MainMenuTest, LogoLinesAreBlockLettersOfTheAllowedStrokes) {
  // The blank at the end of the set admits the gaps between strokes.
  constexpr std::string_view kStrokes = "\xB6\xB7\xBA\xBD\xC4\xC7\xD0\xD2\xD3\xD6 ";
  for (const std::string& line : LogoLines()) {
    EXPECT_EQ(line.size(), kLogoWidth);
    EXPECT_EQ(line.front(), ' ');
    EXPECT_EQ(line.back(), ' ');
    EXPECT_EQ(line.find_first_not_of(kStrokes), std::string::npos);
  }
}

TEST_F(MainMenuTest, ShowsTheBannerAndTheMenuAndWaitsAfterThePrompt) {
  keys.PushKey('Q');
  EXPECT_EQ(program.Run(), 0);
  const ScreenMemory& menu = FirstMenu();

  // The banner: window 1, columns 2 to 79, rows 2 to 11, untitled.
  EXPECT_EQ(TrimmedRow(menu, 2, 2, 79), "\xDA" + std::string(76, '\xC4') + "\xBF");
  EXPECT_EQ(testing::RowText(menu, 3, 3, 77), LogoLines()[0]);
  EXPECT_EQ(testing::RowText(menu, 5, 3, 77), LogoLines()[2]);
  EXPECT_EQ(TrimmedRow(menu, 7, 3, 78), "                               Version : 2.0");
  EXPECT_EQ(TrimmedRow(menu, 8, 3, 78), "                               Quillonworks");
  // ColourAt takes the column first, TrimmedRow the row. Row 7 has 31 blanks from column 3, so its
  // V is at column 34 and the 2 of "2.0" at column 44.
  EXPECT_EQ(ColourAt(menu, 34, 7), 15);
  EXPECT_EQ(ColourAt(menu, 44, 7), 14);
  EXPECT_EQ(ColourAt(menu, 34, 8), 12);

  // The menu: window 2, columns 23 to 57, rows 12 to 24.
  const auto inside = [](std::string text) { return "\xB3" + text.append(33 - text.size(), ' ') + "\xB3"; };
  // Each row is 35 characters, columns 23 to 57: two frame characters around 33 of text. The title
  // row adds up the same way, 11 + 11 + 11. A text longer than 33 would make the unsigned padding
  // count in inside wrap to a huge number.
  const std::vector<std::string> expected = {
      "\xDA" + std::string(11, '\xC4') + " MAIN MENU " + std::string(11, '\xC4') + "\xBF",
      inside(""),
      inside("    1. Process Shopping List"),
      inside("    2. View a Current List"),
      inside("    3. Edit a Current List"),
      inside("    4. Create a New List"),
      inside(""),
      inside("    I. Instructions"),
      inside("    Q. Quit Basketnavigator"),
      inside(""),
      inside("    Your Selection -->"),
      inside(""),
      "\xC0" + std::string(33, '\xC4') + "\xD9",
  };
  EXPECT_EQ(testing::Rectangle(menu, 23, 12, 57, 24), expected);
  EXPECT_EQ(ColourAt(menu, 23, 12), 1) << "frames are blue";
  EXPECT_EQ(ColourAt(menu, 35, 12), 14) << "titles are yellow";
  EXPECT_EQ(ColourAt(menu, 31, 14), 14);   // "Process"
  EXPECT_EQ(ColourAt(menu, 38, 14), 15);   // " Shopping"
  EXPECT_EQ(ColourAt(menu, 31, 19), 10);   // "Instructions"
  EXPECT_EQ(ColourAt(menu, 31, 20), 12);   // "Quit"
  EXPECT_EQ(ColourAt(menu, 36, 20), 15);
  // The prompt starts at column 28 and is 18 characters long, so it ends at 45; the cursor waits
  // after one blank, at 47.
  EXPECT_EQ(keys.Frames().front().cursor, (CursorState{47, 22, true}));
}

TEST_F(MainMenuTest, KeysNotOfferedAreIgnoredWithoutATrace) {
  keys.PushKeys("x05 \r\x1b");
  keys.PushExtended(0x10);  // Alt-Q: a 0, then a scan code that is no choice
  keys.PushExtended(0x17);  // Alt-I
  keys.PushKey('q');
  EXPECT_EQ(program.Run(), 0);
  const auto& frames = keys.Frames();
  // Six plain keys, two extended keys read as two codes each, and the q: 6 + 4 + 1 = 11 waits.
  ASSERT_EQ(frames.size(), 11u);
  for (const auto& frame : frames) {
    EXPECT_EQ(testing::Rectangle(frame.screen, 1, 1, 80, 25), testing::Rectangle(FirstMenu(), 1, 1, 80, 25));
    EXPECT_EQ(frame.cursor, (CursorState{47, 22, true}));
  }
  EXPECT_EQ(keys.Beeps(), 0);
}

TEST_F(MainMenuTest, QuitClearsTheScreenInWindowZerosColours) {
  keys.PushKey('Q');
  EXPECT_EQ(program.Run(), 0);
  // The last frame was taken before Q was read, so the cleared screen can be seen only in
  // program.screen.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(TrimmedRow(program.screen, row), "") << row;
  EXPECT_EQ(testing::AttrAt(program.screen, 40, 13), 0x07);
  EXPECT_EQ(program.windows.CurrentWindow, 0);
  EXPECT_FALSE(program.windows.IsOpen(1));
  EXPECT_FALSE(program.windows.IsOpen(2));
}

TEST_F(MainMenuTest, AChoiceThatReturnsBringsTheSameMenuBack) {
  keys.PushKeys("i\r\rI\r\rQ");  // the instructions twice, each with its two pages
  EXPECT_EQ(program.Run(), 0);
  const auto& frames = keys.Frames();
  // One wait for each of the seven keys: the menu at 0, 3 and 6, and the two pages of instructions
  // after each of the first two.
  ASSERT_EQ(frames.size(), 7u);
  for (std::size_t menu : {0u, 3u, 6u}) {
    const auto& frame = frames[menu];
    EXPECT_EQ(testing::Rectangle(frame.screen, 1, 1, 80, 25), testing::Rectangle(FirstMenu(), 1, 1, 80, 25));
    EXPECT_EQ(frame.cursor, (CursorState{47, 22, true}));
  }
  EXPECT_EQ(program.windows.LastWindowError, 0);
}

TEST_F(MainMenuTest, TheWindowTableIsDefinedOnceWithEveryWindowReady) {
  keys.PushKey('Q');
  (void)program.Run();
  // Window 0 and the screens' 13, then the five pop-ups of a load or a save.
  EXPECT_EQ(program.windows.DefinedCount, 19);
  // The 19 windows are numbered from 0, so 18 is the last and 19 must be free. int{n} makes a
  // failure print a number, as a std::uint8_t would print as a character.
  for (std::uint8_t n = 1; n <= 18; ++n) EXPECT_TRUE(program.windows.IsDefined(n)) << int{n};
  EXPECT_FALSE(program.windows.IsDefined(19));
  for (const WindowNumber n : {WinStoreChanged, WinRedoCopyKept, WinStoreInUse, WinNotSaved}) {
    EXPECT_EQ(program.windows.WindowTable[n]->Options, 7) << int{n};
  }
  EXPECT_EQ(program.windows.WindowTable[WinWaitingLine]->Options, 3) << "the waiting line has no frame";
  const WDR& prompt = *program.windows.WindowTable[3];
  EXPECT_EQ(prompt.FooterJust, 0);
  EXPECT_EQ(prompt.Title.view(), " INPUT FILENAME ");
  EXPECT_EQ(program.windows.WindowTable[9]->Options, 7);
  EXPECT_EQ(program.windows.WindowTable[8]->Options, 5);
}

}  // namespace
}  // namespace basket
