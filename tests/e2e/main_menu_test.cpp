// The main menu as a user's terminal shows it: the real program on an 80 x 25 xterm,
// its output read back through the in-memory terminal.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <variant>
#include <vector>

#include "main_menu_screen.h"
#include "pc_colour.h"
#include "program_under_test.h"
#include "scratch_directory.h"

namespace basket::e2e {
namespace {

using main_menu::MenuColumn;
using main_menu::MenuRow;

// The inside of the banner: its frame is 78 cells wide, less one at either side, which leaves
// columns 3 to 78.
constexpr int kBannerTextWidth = 76;
// Likewise 35 cells of menu frame less its two sides.
constexpr int kMenuTextWidth = 33;

// Counts bytes, so it suits ASCII text. Text longer than the width is cut to it, not left long.
std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// Repeats a whole string because a line-drawing character is several bytes in UTF-8, which the
// fill constructor of std::string cannot repeat.
std::string Repeated(std::string_view piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

// Shared by the tests of the full-size menu: each gets a new program and directory, and begins
// once the menu is on the screen.
class MainMenu : public ::testing::Test {
 protected:
  // The menu is whole once shown: its bottom row drawn and the cursor back at
  // the prompt, which a frame places last. The checks read it once.
  void SetUp() override { ASSERT_TRUE(main_menu::WaitUntilShown(session_)) << session_.Screen().Dump(); }

  [[nodiscard]] const VirtualTerminal& Screen() const { return session_.Screen(); }

  // Every visible glyph in the span shows in the colour; blanks have none to show.
  void ExpectForeground(int row, int column, int width, int colour) const {
    // Uses EXPECT, so one run reports each wrong cell of the span. As blanks are skipped, a span
    // may take in indents and gaps, but a span of blanks alone passes without checking anything.
    for (int c = column; c < column + width; ++c) {
      if (Screen().Text(row, c, 1) == " ") continue;
      EXPECT_EQ(Screen().PcForeground(row, c), colour)
          << "'" << Screen().Text(row, c, 1) << "' at row " << row << ", column " << c << " should be "
          << PcColourName(colour) << ", is " << PcColourName(Screen().PcForeground(row, c));
    }
  }

  // Declared before session_, which is started in this directory and is destroyed first.
  ScratchDirectory directory_;
  PtySession session_{ProgramIn(directory_.Path())};
};

TEST_F(MainMenu, MenuRowsReadAsWritten) {
  // The eleven inner rows from menu row 1 on, frame left out. Padding them to the full inner width
  // means that stray characters after the text fail the comparison too.
  const char* const rows[] = {
      "",
      "    1. Process Shopping List",
      "    2. View a Current List",
      "    3. Edit a Current List",
      "    4. Create a New List",
      "",
      "    I. Instructions",
      "    Q. Quit Basketnavigator ",
      "",
      "    Your Selection --> ",
      "",
  };
  int row = 1;
  for (const char* text : rows) {
    EXPECT_EQ(Screen().Text(MenuRow(row), MenuColumn(1), kMenuTextWidth), Padded(text, kMenuTextWidth))
        << "menu row " << row << "\n" << Screen().Dump();
    ++row;
  }
}

TEST_F(MainMenu, BannerShowsVersionAndMaker) {
  // The text begins at column 3, so 31 blanks put the words at column 34. "Version : " takes ten
  // cells more, which puts the number at column 44, where the colour test looks for it.
  const std::string indent(31, ' ');
  EXPECT_EQ(Screen().Text(6, 3, kBannerTextWidth), Padded("", kBannerTextWidth));
  EXPECT_EQ(Screen().Text(7, 3, kBannerTextWidth), Padded(indent + "Version : 2.0", kBannerTextWidth));
  EXPECT_EQ(Screen().Text(8, 3, kBannerTextWidth), Padded(indent + "Quillonworks", kBannerTextWidth));
  EXPECT_EQ(Screen().Text(9, 3, kBannerTextWidth), Padded("", kBannerTextWidth));
  EXPECT_EQ(Screen().Text(10, 3, kBannerTextWidth), Padded("", kBannerTextWidth));
}

// Outside UTF-8 the terminal's own line-drawing set has single lines only: each
// piece of the logo shows as the single piece of its shape.
TEST_F(MainMenu, LogoLinesUseOnlyTheJoinedStrokes) {
  // Single horizontal strokes joined to double vertical ones, as code page 437 has them.
  const std::vector<std::string> strokes = TerminalUnderTest().utf8
      ? std::vector<std::string>{"╢", "╖", "║", "╜", "─", "╟", "╨", "╥", "╙", "╓"}
      : std::vector<std::string>{"┤", "┐", "│", "┘", "─", "├", "┴", "┬", "└", "┌"};
  for (int row = 3; row <= 5; ++row) {
    EXPECT_EQ(Screen().Text(row, 3, 1), " ") << "a logo line begins with a blank";
    // The logo's 75 cells run from column 3 to 77; column 78 is the last cell inside the frame.
    EXPECT_EQ(Screen().Text(row, 77, 2), "  ") << "a logo line is 75 cells and ends with a blank";
    // Blanks are skipped below, so without this count an empty logo row would pass.
    int strokeCount = 0;
    for (int column = 4; column <= 76; ++column) {
      const std::string glyph = Screen().Text(row, column, 1);
      if (glyph == " ") continue;
      // Compares whole glyphs as strings, as one stroke is several bytes long.
      EXPECT_NE(std::find(std::begin(strokes), std::end(strokes), glyph), std::end(strokes))
          << "'" << glyph << "' at row " << row << ", column " << column;
      ++strokeCount;
    }
    EXPECT_GT(strokeCount, 0) << "logo row " << row << " is empty";
    ExpectForeground(row, 3, kBannerTextWidth, pc::kWhite);
  }
}

TEST_F(MainMenu, LogoSpellsTheNameInBlockLetters) {
  // Rows 3 to 5 of the banner, columns 3 to 77: the logo's 75 cells each.
  const std::array<std::string, 3> unicode = {
      "   ╥──╖ ╓──╖ ╓─── ╥  ╓ ╓─── ─╥─ ╓──╖ ╓──╖ ╥  ╥ ╥ ╓─── ╓──╖ ─╥─ ╓──╖ ╓──╖   ",
      "   ╟──╢ ╟──╢ ╙──╖ ╟──╜ ╟──   ║  ║  ║ ╟──╢ ║  ║ ║ ║ ─╖ ╟──╢  ║  ║  ║ ╟──╜   ",
      "   ╨──╜ ╨  ╨ ───╜ ╨  ╙ ╙───  ╨  ╨  ╨ ╨  ╨ ╙──╜ ╨ ╙──╜ ╨  ╨  ╨  ╙──╜ ╨  ╙   ",
  };
  const std::array<std::string, 3> lineDrawing = {
      "   ┬──┐ ┌──┐ ┌─── ┬  ┌ ┌─── ─┬─ ┌──┐ ┌──┐ ┬  ┬ ┬ ┌─── ┌──┐ ─┬─ ┌──┐ ┌──┐   ",
      "   ├──┤ ├──┤ └──┐ ├──┘ ├──   │  │  │ ├──┤ │  │ │ │ ─┐ ├──┤  │  │  │ ├──┘   ",
      "   ┴──┘ ┴  ┴ ───┘ ┴  └ └───  ┴  ┴  ┴ ┴  ┴ └──┘ ┴ └──┘ ┴  ┴  ┴  └──┘ ┴  └   ",
  };
  // The logo is drawn with different characters depending on the terminal's encoding, so the
  // expected picture is chosen to match. Both have the same layout, cell for cell.
  const std::array<std::string, 3>& golden = TerminalUnderTest().utf8 ? unicode : lineDrawing;
  for (std::size_t line = 0; line < golden.size(); ++line) {
    // Index 0 is screen row 3, the first row of the logo.
    EXPECT_EQ(Screen().Text(3 + static_cast<int>(line), 3, 75), golden[line]) << "logo line " << line + 1 << "\n" << Screen().Dump();
  }
}

TEST_F(MainMenu, WindowsHaveSingleLineFrames) {
  using namespace main_menu;
  // A corner, 76 strokes and a corner make up the 78 cells of the banner's width.
  EXPECT_EQ(Screen().Text(kBannerTop, kBannerLeft, 78), "┌" + Repeated("─", 76) + "┐");
  EXPECT_EQ(Screen().Text(kBannerBottom, kBannerLeft, 78), "└" + Repeated("─", 76) + "┘");
  // The corner rows are left out, since they were compared whole above.
  for (int row = kBannerTop + 1; row < kBannerBottom; ++row) {
    EXPECT_EQ(Screen().Text(row, kBannerLeft, 1), "│") << "row " << row;
    EXPECT_EQ(Screen().Text(row, kBannerRight, 1), "│") << "row " << row;
  }
  // The title is centred: ((35 - 11) div 2) + 1 puts it at the 13th cell of the top line.
  EXPECT_EQ(Screen().Text(kMenuTop, kMenuLeft, 35), "┌" + Repeated("─", 11) + " MAIN MENU " + Repeated("─", 11) + "┐");
  EXPECT_EQ(Screen().Text(kMenuBottom, kMenuLeft, 35), "└" + Repeated("─", 33) + "┘");
  for (int row = kMenuTop + 1; row < kMenuBottom; ++row) {
    EXPECT_EQ(Screen().Text(row, kMenuLeft, 1), "│") << "row " << row;
    EXPECT_EQ(Screen().Text(row, kMenuRight, 1), "│") << "row " << row;
  }
}

TEST_F(MainMenu, NothingOutsideTheWindows) {
  using namespace main_menu;
  EXPECT_EQ(Screen().Line(1), std::string(80, ' '));
  EXPECT_EQ(Screen().Line(25), std::string(80, ' '));
  // The banner spans columns 2 to 79, which leaves one column free on either side.
  for (int row = 2; row <= kBannerBottom; ++row) {
    EXPECT_EQ(Screen().Text(row, 1, 1), " ") << "row " << row;
    EXPECT_EQ(Screen().Text(row, 80, 1), " ") << "row " << row;
  }
  // The menu is narrower, so the whole stretch to its left and right must be blank: kMenuLeft - 1
  // cells before it and 80 - kMenuRight after it.
  for (int row = kMenuTop; row <= kMenuBottom; ++row) {
    EXPECT_EQ(Screen().Text(row, 1, kMenuLeft - 1), std::string(kMenuLeft - 1, ' ')) << "row " << row;
    EXPECT_EQ(Screen().Text(row, kMenuRight + 1, 80 - kMenuRight), std::string(80 - kMenuRight, ' ')) << "row " << row;
  }
}

TEST_F(MainMenu, FramesAreBlueAndTheTitleYellow) {
  using namespace main_menu;
  const struct {
    int left, top, right, bottom;
  } frames[] = {{kBannerLeft, kBannerTop, kBannerRight, kBannerBottom}, {kMenuLeft, kMenuTop, kMenuRight, kMenuBottom}};
  // Covers the bottom edges and the sides. The top edges are checked apart, because the menu's is
  // broken by a title in another colour.
  for (const auto& frame : frames) {
    const int width = frame.right - frame.left + 1;
    ExpectForeground(frame.bottom, frame.left, width, pc::kBlue);
    for (int row = frame.top + 1; row < frame.bottom; ++row) {
      ExpectForeground(row, frame.left, 1, pc::kBlue);
      ExpectForeground(row, frame.right, 1, pc::kBlue);
    }
  }
  ExpectForeground(kBannerTop, kBannerLeft, 78, pc::kBlue);
  // The menu's top edge in three parts: a corner and 11 strokes, the 11 cells of the title from
  // column 35, then 11 strokes and a corner. 12 + 11 + 12 gives the frame's 35 cells.
  ExpectForeground(kMenuTop, kMenuLeft, 12, pc::kBlue);
  ExpectForeground(kMenuTop, 35, 11, pc::kYellow);
  ExpectForeground(kMenuTop, 46, 12, pc::kBlue);
}

TEST_F(MainMenu, WordsShowInTheirColours) {
  // Columns follow from the text: the indent and "1. " take seven cells, so the coloured word
  // starts at menu column 8, and "Process", seven long, hands over to white at 15.
  const struct {
    int row, column, width, colour;
  } spans[] = {
      {7, 3, 41, pc::kWhite},                       // "Version : "
      {7, 44, 3, pc::kYellow},                      // "2.0"
      {8, 34, 12, pc::kLightRed},                   // "Quillonworks"
      {MenuRow(2), MenuColumn(1), 7, pc::kWhite},   // "    1. "
      {MenuRow(2), MenuColumn(8), 7, pc::kYellow},  // "Process"
      {MenuRow(2), MenuColumn(15), 14, pc::kWhite}, // " Shopping List"
      {MenuRow(3), MenuColumn(1), 7, pc::kWhite},
      {MenuRow(3), MenuColumn(8), 4, pc::kYellow},  // "View"
      {MenuRow(3), MenuColumn(12), 15, pc::kWhite},
      {MenuRow(4), MenuColumn(8), 4, pc::kYellow},  // "Edit"
      {MenuRow(4), MenuColumn(12), 15, pc::kWhite},
      {MenuRow(5), MenuColumn(8), 6, pc::kYellow},  // "Create"
      {MenuRow(5), MenuColumn(14), 11, pc::kWhite},
      {MenuRow(7), MenuColumn(1), 7, pc::kWhite},
      {MenuRow(7), MenuColumn(8), 12, pc::kLightGreen},  // "Instructions"
      {MenuRow(8), MenuColumn(1), 7, pc::kWhite},
      {MenuRow(8), MenuColumn(8), 4, pc::kLightRed},     // "Quit"
      {MenuRow(8), MenuColumn(12), 17, pc::kWhite},      // " Basketnavigator "
      {MenuRow(10), MenuColumn(1), 23, pc::kWhite},      // "    Your Selection --> "
  };
  for (const auto& span : spans) {
    ExpectForeground(span.row, span.column, span.width, span.colour);
  }
}

TEST_F(MainMenu, BackgroundIsBlackEverywhere) {
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      // Blanks count here, unlike in the foreground checks, because a background shows in an empty
      // cell too. ASSERT stops at the first wrong cell instead of reporting up to 2000.
      ASSERT_EQ(Screen().PcBackground(row, column), pc::kBlack) << "row " << row << ", column " << column;
    }
  }
}

TEST_F(MainMenu, CursorWaitsVisibleAfterThePrompt) {
  EXPECT_EQ(Screen().Cursor(), (CursorView{.row = main_menu::kPromptRow, .column = main_menu::kPromptColumn, .visible = true}));
}

// A key the menu does not offer changes nothing on the screen, not even the cursor.
struct IgnoredKey {
  // Also becomes the name of the test case, so it must be unique and made of letters, digits or
  // underscores, as GoogleTest requires.
  const char* label;
  // Text goes through Type and a Key through Press; the alternative held decides which.
  std::variant<const char*, Key> input;
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of IgnoredKey.
void PrintTo(const IgnoredKey& key, std::ostream* out) { *out << key.label; }

class MainMenuIgnores : public MainMenu, public ::testing::WithParamInterface<IgnoredKey> {};

TEST_P(MainMenuIgnores, KeyAndLeavesTheScreenAsItWas) {
  // The picture to compare with must be taken from a screen at rest, or late output from the start
  // could pass for an effect of the key.
  ASSERT_TRUE(session_.Settle());
  const ScreenImage before = Screen().Image();
  // get_if gives null when the input holds a Key, which leads to the other branch.
  if (const auto* bytes = std::get_if<const char*>(&GetParam().input)) {
    session_.Type(*bytes);
  } else {
    session_.Press(std::get<Key>(GetParam().input));
  }
  ASSERT_TRUE(session_.Settle());
  // Checked apart from the picture, since a program that has ended can leave the screen unchanged.
  EXPECT_TRUE(session_.Running());
  // Read once: the program has read the key and stayed quiet; an ignored key
  // brings no screen of its own to wait for.
  EXPECT_EQ(Screen().Image(), before) << Screen().Dump();
}

// Extended keys arrive as 0 and then their scan code, each judged as a character:
// Up is 'H', F1 ';', Delete 'S'; none of them is a choice.
INSTANTIATE_TEST_SUITE_P(
    Keys, MainMenuIgnores,
    ::testing::Values(IgnoredKey{"LetterX", "x"}, IgnoredKey{"CapitalZ", "Z"}, IgnoredKey{"Digit0", "0"},
                      IgnoredKey{"Digit5", "5"}, IgnoredKey{"Blank", " "}, IgnoredKey{"LatinSmallEAcute", "é"},
                      IgnoredKey{"EuroSignOutsideTheCodePage", "€"}, IgnoredKey{"BrokenUtf8", "\xff"},
                      IgnoredKey{"Enter", Key::kEnter}, IgnoredKey{"Escape", Key::kEscape},
                      IgnoredKey{"Tab", Key::kTab}, IgnoredKey{"Backspace", Key::kBackspace},
                      IgnoredKey{"ArrowUp", Key::kUp}, IgnoredKey{"F1", Key::kF1},
                      IgnoredKey{"Delete", Key::kDelete}),
    [](const auto& test) { return std::string(test.param.label); });

TEST(MainMenuTerminalSize, SmallTerminalWaitsUntilItIsLargeEnough) {
  ScratchDirectory directory;
  LaunchOptions options = ProgramIn(directory.Path());
  options.rows = 20;
  options.columns = 60;
  PtySession session(options);
  ASSERT_TRUE(session.Settle());
  ASSERT_TRUE(session.Running());
  EXPECT_TRUE(session.WaitUntil([](const VirtualTerminal& screen) {
    bool anyText = false;
    for (int row = 1; row <= 20; ++row) anyText = anyText || screen.Line(row) != std::string(60, ' ');
    return anyText;
  })) << "a too small terminal shows a notice";
  // Read once: the notice has come in the menu's place.
  EXPECT_FALSE(session.Screen().Shows("MAIN MENU")) << session.Screen().Dump();

  session.Resize(25, 80);
  EXPECT_TRUE(main_menu::WaitUntilShown(session)) << session.Screen().Dump();
}

}  // namespace
}  // namespace basket::e2e
