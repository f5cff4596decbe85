// The tmux harness itself: what capture-pane prints read back into cells, what
// counts as looking alike, and a tmux session's keys, reading and end, on small
// programs whose output is known.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "pc_colour.h"
#include "process_usage.h"
#include "scratch_directory.h"
#include "seen_screen.h"
#include "tmux_capture.h"
#include "tmux_session.h"

namespace basket::e2e {
namespace {

// The index counts in the terminal's palette order, where 1 is red and 4 is blue, not in the PC's
// order that the pc:: colours follow.
TerminalColour Indexed(int index) { return {.kind = TerminalColour::Kind::kIndexed, .index = index}; }

// A background left out is a default-constructed TerminalColour, which stands for the terminal's
// own default colour. The attributes stay as a new CellStyle has them.
CellStyle Coloured(TerminalColour foreground, TerminalColour background = {}) {
  CellStyle style;
  style.foreground = foreground;
  style.background = background;
  return style;
}

// A capture of a pane of two rows of four cells, and a cell it must give.
struct CaptureCase {
  std::string_view label;
  // Both rows must end in a newline, even when empty: "ab\n\n" is one row with text and one blank
  // row.
  std::string_view capture;
  // Row and column count from 1, as the cursor's do.
  int row;
  int column;
  std::string_view text;
  CellStyle style;
};

class CaptureCell : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(CaptureCell, ReadsAsTmuxKeepsIt) {
  const CaptureCase& c = GetParam();
  // The size is passed in because the capture alone does not give it: trailing blanks may be
  // missing from a row, and the parser has to fill each row up to four cells.
  const ScreenImage image = ParseCapture(c.capture, 2, 4);
  // These checks stop the test rather than only fail it, since the lines below index into both
  // vectors.
  ASSERT_EQ(image.lines.size(), 2U);
  ASSERT_EQ(image.styles.size(), 8U);
  // The row is split into cells before a column is picked, because a column is not a byte offset:
  // a line-drawing character takes three bytes of UTF-8 but one cell.
  const std::vector<std::string> cells = CellTextsOf(image.lines[static_cast<std::size_t>(c.row - 1)]);
  ASSERT_EQ(cells.size(), 4U) << image.lines[static_cast<std::size_t>(c.row - 1)];
  EXPECT_EQ(cells[static_cast<std::size_t>(c.column - 1)], c.text);
  // Styles lie row by row in one vector. Row 2, column 1 is (2 - 1) * 4 + 1 - 1 = 4, the fifth of
  // the eight.
  const CellStyle& style = image.styles[static_cast<std::size_t>((c.row - 1) * 4 + c.column - 1)];
  EXPECT_EQ(style, c.style) << "foreground kind " << static_cast<int>(style.foreground.kind) << " index "
                            << style.foreground.index << ", background kind "
                            << static_cast<int>(style.background.kind) << " index " << style.background.index;
}

constexpr CellStyle kPlain{};
constexpr CellStyle kAllAttributes{.foreground = {}, .background = {}, .bold = true, .blink = true, .reverse = true,
                                   .underline = true};

// A style set by an escape sequence stays in force across the newline, so the "c" of the second
// row is still red on green, yet cells that the capture does not write stay plain. Bright colours
// continue the palette at 8: code 93 is 8 + 3 = 11 and 104 is 8 + 4 = 12.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaptureCell,
    ::testing::Values(
        CaptureCase{"PlainText", "ab\n\n", 1, 2, "b", kPlain},
        CaptureCase{"PastTheRowsEndABlankInTheDefaultColours", "\x1b[34mab\n\n", 1, 3, " ", kPlain},
        CaptureCase{"AnEmptyRowBlank", "\x1b[34mab\n\n", 2, 1, " ", kPlain},
        CaptureCase{"AWrittenBlankKeepsItsColour", "\x1b[34m   x\n\n", 1, 2, " ", Coloured(Indexed(4))},
        CaptureCase{"TheStyleRunsOnIntoTheNextRow", "\x1b[31;42mab\ncd\n", 2, 1, "c",
                    Coloured(Indexed(1), Indexed(2))},
        CaptureCase{"BrightColours", "\x1b[93m\x1b[104mx\n\n", 1, 1, "x",
                    Coloured(Indexed(11), Indexed(12))},
        CaptureCase{"ThePalette", "\x1b[38;5;9m\x1b[48;5;200mx\n\n", 1, 1, "x",
                    Coloured(Indexed(9), Indexed(200))},
        CaptureCase{"AColourByValue", "\x1b[38;2;1;2;3mx\n\n", 1, 1, "x",
                    Coloured({.kind = TerminalColour::Kind::kRgb, .index = -1, .red = 1, .green = 2, .blue = 3})},
        CaptureCase{"Attributes", "\x1b[1;4;5;7mx\n\n", 1, 1, "x",
                    kAllAttributes},
        CaptureCase{"DefaultColoursAgain", "\x1b[34;41mx\x1b[39;49my\n\n", 1, 2, "y", kPlain},
        CaptureCase{"AResetEmptyOrZero", "\x1b[1;34mx\x1b[my\x1b[1;34mz\x1b[0mw\n\n", 1, 4, "w", kPlain},
        CaptureCase{"LineCharactersOneCellEach", "\xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90x\n\n", 1, 3, "\xe2\x94\x90",
                    kPlain}),
    [](const auto& test) { return std::string(test.param.label); });

// What is not a capture of that pane, or holds what the tests do not follow, is
// refused rather than read as something else.
TEST(Capture, RefusesWhatItCannotRead) {
  // Each entry is refused for the reason beside it, measured against the same pane of two rows of
  // four cells as above.
  const std::vector<std::string_view> refused = {
      "\x1b[3mx\n\n",             // italics
      "\x1b[2mx\n\n",             // dim
      "\x1b[4:3mx\n\n",           // an underline style
      "\x1b[38;5mx\n\n",          // a palette colour without its index
      "\x1b]8;;x\x1b\\y\n\n",     // not SGR
      "abcde\n\n",                // five cells in a row of four
      "ab\n",                     // one row of two
      "ab\ncd\nef\n",             // three rows of two
      "ab\ncd",                   // the last row unended
      "\xe2\x94\n\n",             // a character cut short
  };
  for (const std::string_view capture : refused) {
    EXPECT_THROW((void)ParseCapture(capture, 2, 4), std::runtime_error) << capture;
  }
}

TEST(Capture, CursorCountsFromZeroAndItsFlagIsItsVisibility) {
  // The column comes first, then the row, then the flag: "46 21 1" is column 46 + 1 = 47 and row
  // 21 + 1 = 22, visible.
  EXPECT_EQ(ParseCursor("46 21 1"), (CursorView{.row = 22, .column = 47, .visible = true}));
  // Fields after the third are accepted and change nothing: the cursor is hidden by the third
  // field, 0, although a 1 follows it.
  EXPECT_EQ(ParseCursor("0 0 0 1 0"), (CursorView{.row = 1, .column = 1, .visible = false}));
  // A missing flag is an error, not taken as hidden, and so is a flag other than 0 or 1.
  EXPECT_THROW((void)ParseCursor("46 21"), std::runtime_error);
  EXPECT_THROW((void)ParseCursor("46 21 2"), std::runtime_error);
}

// Three cells in a row: 'a', a blank, 'b'; the cursor visible on the blank.
SeenScreen ThreeCells() {
  SeenScreen screen{.rows = 1, .columns = 3, .cells = {}, .cursor = {.row = 1, .column = 2, .visible = true}};
  // The cells go in column order, so that At(1, 2) is the blank and At(1, 3) the 'b'.
  screen.cells = {SeenCell{.text = "a"}, SeenCell{}, SeenCell{.text = "b"}};
  return screen;
}

TEST(SeenScreens, ABlanksForegroundCountsOnlyUnderAVisibleCursor) {
  SeenScreen staleBlue = ThreeCells();
  // The one difference between the screens is the colour of the blank. What changes below is only
  // where the cursor is and whether it shows.
  staleBlue.At(1, 2).foreground = pc::kBlue;
  EXPECT_FALSE(LookAlike(staleBlue, ThreeCells())) << "the cursor takes the colour of its cell";
  staleBlue.cursor.visible = false;
  // The cursor is hidden on both screens, because one hidden on a single side would itself count
  // as a difference.
  SeenScreen hidden = ThreeCells();
  hidden.cursor.visible = false;
  EXPECT_TRUE(LookAlike(staleBlue, hidden));
  // Both cursors move to the 'a', so that the blue blank is no longer under a visible one.
  staleBlue.cursor = hidden.cursor = {.row = 1, .column = 1, .visible = true};
  EXPECT_TRUE(LookAlike(staleBlue, hidden)) << "a blank away from the cursor";
}

TEST(SeenScreens, WhatCannotBeSeenDoesNotCount) {
  SeenScreen other = ThreeCells();
  other.At(1, 2).bold = true;
  other.At(1, 2).blink = true;
  other.cursor.visible = false;
  other.cursor.column = 3;
  SeenScreen hidden = ThreeCells();
  hidden.cursor.visible = false;
  EXPECT_TRUE(LookAlike(other, hidden)) << "a blank's bold and blink, a hidden cursor's place";
}

TEST(SeenScreens, WhatCanBeSeenCounts) {
  // Applies one change to a fresh screen, so that changes never add up, and asks both functions:
  // LookAlike must say no and CellsThatLookDifferent must name at least one cell.
  const auto differsWhen = [](auto change) {
    SeenScreen changed = ThreeCells();
    change(changed);
    return !LookAlike(changed, ThreeCells()) && !CellsThatLookDifferent(changed, ThreeCells()).empty();
  };
  EXPECT_TRUE(differsWhen([](SeenScreen& s) { s.At(1, 1).text = "x"; }));
  EXPECT_TRUE(differsWhen([](SeenScreen& s) { s.At(1, 1).foreground = pc::kYellow; }));
  EXPECT_TRUE(differsWhen([](SeenScreen& s) { s.At(1, 1).bold = true; }));
  EXPECT_TRUE(differsWhen([](SeenScreen& s) { s.At(1, 3).blink = true; }));
  // On a blank, background and underline still count, unlike its bold and blink, as they show
  // without a character.
  EXPECT_TRUE(differsWhen([](SeenScreen& s) { s.At(1, 2).background = pc::kBlue; }));
  EXPECT_TRUE(differsWhen([](SeenScreen& s) { s.At(1, 2).underline = true; }));
  // The cursor cases ask LookAlike alone, because the cells are the same on both screens.
  SeenScreen moved = ThreeCells();
  moved.cursor.column = 3;
  EXPECT_FALSE(LookAlike(moved, ThreeCells())) << "a visible cursor elsewhere";
  SeenScreen hidden = ThreeCells();
  hidden.cursor.visible = false;
  EXPECT_FALSE(LookAlike(hidden, ThreeCells())) << "a cursor hidden on one only";
}

TEST(SeenScreens, TmuxColoursAsTheUserSeesThem) {
  ScreenImage image;
  image.lines = {"abc"};
  CellStyle reversed;
  reversed.reverse = true;
  CellStyle bold = Coloured(Indexed(4));
  bold.bold = true;
  CellStyle reversedColours = Coloured(Indexed(12), Indexed(1));
  reversedColours.reverse = true;
  // One style for each letter of "abc", in order: defaults reversed, bold blue, and bright blue on
  // red reversed.
  image.styles = {reversed, bold, reversedColours};
  const SeenScreen seen = SeenOnTmux(image);
  ASSERT_EQ(seen.columns, 3);
  EXPECT_EQ(seen.At(1, 1).foreground, pc::kBlack) << "reverse video of the default colours";
  EXPECT_EQ(seen.At(1, 1).background, pc::kLightGrey);
  EXPECT_EQ(seen.At(1, 2).foreground, pc::kLightBlue) << "bold blue is shown bright";
  // Reverse swaps the pair first: the cell was set to 12 on 1, so index 1 becomes the foreground
  // and 12 the background.
  EXPECT_EQ(seen.At(1, 3).foreground, pc::kRed) << "palette index 1 is the terminal's red, the PC's 4";
  EXPECT_EQ(seen.At(1, 3).background, pc::kLightBlue) << "palette index 12 is the terminal's bright blue, the PC's 9";
}

// Runs /bin/sh with the given arguments in a pane of 5 rows and 20 columns, the size the expected
// rows below are written for. The environment is replaced as a whole, with a UTF-8 locale so that
// a character of several bytes is handled as one.
LaunchOptions Running(const std::filesystem::path& directory, std::vector<std::string> arguments) {
  LaunchOptions options;
  options.program = "/bin/sh";
  options.arguments = std::move(arguments);
  options.workingDirectory = directory;
  options.rows = 5;
  options.columns = 20;
  options.environment = {{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}};
  return options;
}

// tmux echoes on the pane's terminal as the line discipline does: typed text and
// keys arrive as typed, a word ending in ';' too.
TEST(Tmux, TypedTextArrivesAsTyped) {
  ScratchDirectory directory;
  // The printf puts the cursor on row 2, which tells the test that the first line is out. Then cat
  // keeps the program alive and copies back each finished line.
  const TmuxSession tmux(Running(directory.Path(), {"-c", "printf '\\033[34mblue\\033[0m\\n'; cat"}));
  // The row is captured by value, since the returned predicate outlives the call to onRow.
  const auto onRow = [](int row) {
    return [row](const TmuxReading& reading) { return reading.image.cursor.row == row; };
  };
  // Typed before cat reads, the text would be echoed all the same, before "blue".
  ASSERT_TRUE(tmux.Settle(onRow(2), kPatience).has_value()) << "the program's first line";
  // The return ends the line, so cat receives it: the echo stands on row 2, the copy on row 3, and
  // the cursor comes to row 4.
  tmux.Type("h\xc3\xa9llo;\r");
  ASSERT_TRUE(tmux.Settle(onRow(4), kPatience).has_value()) << "the line, then cat's copy of it";
  // Without a return the terminal holds the line back from cat, so a single "x" appears, the echo.
  tmux.Type("x");
  const std::optional<TmuxReading> reading = tmux.Settle(onRow(4), kPatience);
  ASSERT_TRUE(reading.has_value());
  const SeenScreen seen = SeenOnTmux(reading->image);
  // Rows are padded with blanks to the full 20 cells. The accented letter is two bytes but one
  // cell, so "h\xc3\xa9llo;" takes 6 cells and 14 blanks follow.
  const std::vector<std::string> expected = {"blue                ", "h\xc3\xa9llo;              ",
                                             "h\xc3\xa9llo;              ", "x                   ",
                                             "                    "};
  EXPECT_EQ(reading->image.lines, expected);
  EXPECT_EQ(seen.At(1, 1).foreground, pc::kBlue);
  // The program reset its colours after "blue", so the echo is in the default foreground.
  EXPECT_EQ(seen.At(2, 1).foreground, pc::kLightGrey);
  EXPECT_EQ(reading->image.cursor, (CursorView{.row = 4, .column = 2, .visible = true}));
  EXPECT_FALSE(reading->programEnded);
}

// As a shell reports it: the exit code, or 128 + the signal that ended the program.
TEST(Tmux, ReportsTheProgramsEndAndStatus) {
  // In the second ending $$ is the shell's own process id, so the shell is ended by SIGTERM,
  // number 15, and the status is 143.
  const std::pair<std::string, int> endings[] = {{"exit 3", 3}, {"kill -TERM $$", 128 + 15}};
  for (const auto& [ending, status] : endings) {
    // A new directory for each ending, so that a file written by the first run cannot pass for the
    // second's.
    ScratchDirectory directory;
    const TmuxSession tmux(Running(directory.Path(), {"-c", "pwd > where; " + ending}));
    const std::optional<TmuxReading> reading =
        tmux.Settle([](const TmuxReading& ended) { return ended.programEnded; }, kPatience);
    ASSERT_TRUE(reading.has_value() && reading->programEnded) << ending;
    EXPECT_EQ(reading->exitStatus, status) << ending;
    std::ifstream where(directory.Path() / "where");
    std::string folder;
    std::getline(where, folder);
    EXPECT_EQ(folder, directory.Path().string()) << "the program runs in its working directory";
  }
}

// The server, the program and the socket go with the session.
TEST(Tmux, LeavesNothingBehind) {
  ScratchDirectory directory;
  // Declared outside the block, as they are needed after the session's destructor has run.
  pid_t server = -1;
  pid_t program = -1;
  std::filesystem::path socket;
  {
    // The sleep is far longer than the test should take, so the program ends because the session
    // does and not by itself.
    const TmuxSession tmux(Running(directory.Path(), {"-c", "sleep 60"}));
    server = tmux.ServerPid();
    program = tmux.ProgramPid();
    socket = tmux.Socket();
    ASSERT_TRUE(std::filesystem::exists(socket));
    const std::optional<char> running = ReadProcessState(program);
    // State 'Z' is a zombie: ended, but not yet collected by its parent. It would not count as
    // running.
    ASSERT_TRUE(running.has_value() && *running != 'Z') << "the pane's program runs";
  }
  // The server must have no process entry left at all, not even a zombie's.
  EXPECT_FALSE(ReadProcessState(server).has_value()) << "the server, reaped";
  const std::optional<char> state = ReadProcessState(program);
  // The program may remain as a zombie, since collecting it falls to another process once the
  // server is gone. The message reads *state only when the check fails, and then it holds a value.
  EXPECT_TRUE(!state || *state == 'Z') << "the program is still there: " << *state;
  // The directory that held the socket must be gone, which covers the socket too.
  EXPECT_FALSE(std::filesystem::exists(socket.parent_path()));
}

}  // namespace
}  // namespace basket::e2e
