// The in-memory terminal reads back what a program writes as a user's terminal would
// show it, so that the end-to-end tests can trust what it reports.

#include "virtual_terminal.h"

#include <gtest/gtest.h>

#include <string>

#include "pc_colour.h"

namespace basket::e2e {
namespace {

// One row of the colour table: the parameters go between ESC [ and m, and the two colours are what
// the cell written next must report. They are PC colours, with -1 standing for a colour that has
// no PC counterpart.
struct ColourCase {
  const char* label;
  const char* sgr;  // parameters of one Select Graphic Rendition sequence
  int foreground;
  int background;
};
// GoogleTest picks this up by its name and argument types, so a failing case is reported by its
// label.
void PrintTo(const ColourCase& c, std::ostream* out) { *out << c.label; }

class ShownColour : public ::testing::TestWithParam<ColourCase> {};

// A new terminal has its cursor at row 1, column 1, so the X lands in the cell that is read. With
// "34;41" the terminal is fed ESC [34;41mX and that cell must be blue on red.
TEST_P(ShownColour, MapsToThePcColour) {
  VirtualTerminal terminal(25, 80);
  terminal.Feed(std::string("\x1b[") + GetParam().sgr + "mX");
  EXPECT_EQ(terminal.PcForeground(1, 1), GetParam().foreground);
  EXPECT_EQ(terminal.PcBackground(1, 1), GetParam().background);
}

// Terminals and the PC number their colours in different orders, hence the cases that pin red,
// yellow and blue by name. A palette index below 16 maps like the plain colours, while 196 lies in
// the colour cube and gives -1. An RGB value maps when it equals a palette entry. Reverse video is
// resolved before reporting: "7;34;41" reads as red on blue.
INSTANTIATE_TEST_SUITE_P(
    Sgr, ShownColour,
    ::testing::Values(
        ColourCase{"Defaults", "0", pc::kLightGrey, pc::kBlack},
        ColourCase{"Black", "30", pc::kBlack, pc::kBlack},
        ColourCase{"TerminalRedIsPcRed", "31", pc::kRed, pc::kBlack},
        ColourCase{"TerminalYellowIsPcBrown", "33", pc::kBrown, pc::kBlack},
        ColourCase{"TerminalBlueIsPcBlue", "34", pc::kBlue, pc::kBlack},
        ColourCase{"Cyan", "36", pc::kCyan, pc::kBlack},
        ColourCase{"White", "37", pc::kLightGrey, pc::kBlack},
        ColourCase{"BrightBlack", "90", pc::kDarkGrey, pc::kBlack},
        ColourCase{"BrightRed", "91", pc::kLightRed, pc::kBlack},
        ColourCase{"BrightGreen", "92", pc::kLightGreen, pc::kBlack},
        ColourCase{"BrightYellow", "93", pc::kYellow, pc::kBlack},
        ColourCase{"BrightBlue", "94", pc::kLightBlue, pc::kBlack},
        ColourCase{"BrightWhite", "97", pc::kWhite, pc::kBlack},
        ColourCase{"PaletteLow", "38;5;4", pc::kBlue, pc::kBlack},
        ColourCase{"PaletteHigh", "38;5;12", pc::kLightBlue, pc::kBlack},
        ColourCase{"PaletteCubeIsNone", "38;5;196", -1, pc::kBlack},
        ColourCase{"RgbOfPaletteBlue", "38;2;0;0;224", pc::kBlue, pc::kBlack},
        ColourCase{"RgbElsewhereIsNone", "38;2;1;2;3", -1, pc::kBlack},
        ColourCase{"Backgrounds", "34;41", pc::kBlue, pc::kRed},
        ColourCase{"BrightBackground", "104", pc::kLightGrey, pc::kLightBlue},
        ColourCase{"ReverseSwaps", "7;34;41", pc::kRed, pc::kBlue},
        ColourCase{"ReverseOfDefaults", "7", pc::kBlack, pc::kLightGrey}),
    [](const auto& test) { return std::string(test.param.label); });

TEST(VirtualTerminal, ReadsTextAsUtf8WithBlanksForEmptyCells) {
  VirtualTerminal terminal(25, 80);
  // The cursor goes to row 2, column 3: the box takes columns 3 to 5, a space column 6 and the
  // word columns 7 to 10. The eleven cells read below therefore begin with two blanks and end with
  // one.
  terminal.Feed("\x1b[2;3H\xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90 caf\xc3\xa9");
  EXPECT_EQ(terminal.Text(2, 1, 11), "  ┌─┐ café ");
  // The size counts bytes, not cells: four cells hold 3 + 3 + 3 + 2 bytes and the other 76 of the
  // 80 hold one each, 87 in all.
  EXPECT_EQ(terminal.Line(2).size(), std::string("┌─┐é").size() + 76);
  EXPECT_TRUE(terminal.Shows("┌─┐ café"));
  EXPECT_FALSE(terminal.Shows("cafe"));
  EXPECT_EQ(terminal.Text(1, 1, 3), "   ");
}

// Output to feed and the state expected after it: cursor row, column and visibility, then whether
// the alternate screen is on.
struct ModeStep {
  const char* output;
  CursorView cursor;
  bool alternateScreen;
};

TEST(VirtualTerminal, FollowsCursorAndScreenModes) {
  // The steps build on one another, so their order matters. A hidden cursor still moves: "abc"
  // takes it from column 47 to 50.
  const ModeStep steps[] = {
      {"", {1, 1, true}, false},
      {"\x1b[?1049h", {1, 1, true}, true},
      {"\x1b[22;47H", {22, 47, true}, true},
      {"\x1b[?25l", {22, 47, false}, true},
      {"abc", {22, 50, false}, true},
      {"\x1b[?25h\x1b[?1049l", {1, 1, true}, false},  // the cursor saved on entry comes back
  };
  VirtualTerminal terminal(25, 80);
  for (const ModeStep& step : steps) {
    terminal.Feed(step.output);
    // PrintToString writes the escape bytes out visibly, so a failure message does not act on the
    // terminal it is read on.
    EXPECT_EQ(terminal.Cursor(), step.cursor) << "after " << ::testing::PrintToString(std::string(step.output));
    EXPECT_EQ(terminal.AlternateScreen(), step.alternateScreen) << "after " << ::testing::PrintToString(std::string(step.output));
  }
}

TEST(VirtualTerminal, MainScreenComesBackAfterTheAlternateOne) {
  VirtualTerminal terminal(25, 80);
  // The erase comes after the switch, so it clears the alternate screen and must leave the main
  // one's text alone.
  terminal.Feed("$ before\r\n\x1b[?1049h\x1b[H\x1b[2Jduring");
  EXPECT_FALSE(terminal.Shows("$ before"));
  terminal.Feed("\x1b[?1049l");
  EXPECT_TRUE(terminal.Shows("$ before"));
  EXPECT_FALSE(terminal.Shows("during"));
}

// A key, the cursor-key mode it is pressed in, and the exact bytes the program should receive.
struct KeyCase {
  Key key;
  bool applicationCursorKeys;
  const char* sent;
};

TEST(VirtualTerminal, EncodesKeysForItsCurrentMode) {
  const KeyCase cases[] = {
      {Key::kEnter, false, "\r"},       {Key::kEscape, false, "\x1b"},   {Key::kBackspace, false, "\x7f"},
      {Key::kTab, false, "\t"},         {Key::kUp, false, "\x1b[A"},     {Key::kUp, true, "\x1bOA"},
      {Key::kLeft, true, "\x1bOD"},     {Key::kF1, false, "\x1bOP"},     {Key::kF10, false, "\x1b[21~"},
      {Key::kDelete, false, "\x1b[3~"}, {Key::kPageDown, false, "\x1b[6~"},
  };
  for (const KeyCase& c : cases) {
    // A new terminal for each case keeps the cursor-key mode of one from changing the bytes of the
    // next.
    VirtualTerminal terminal(25, 80);
    if (c.applicationCursorKeys) terminal.Feed("\x1b[?1h");
    terminal.Press(c.key);
    EXPECT_EQ(terminal.TakeReplies(), c.sent) << "key " << static_cast<int>(c.key);
    // Taking the replies empties them, so a key is not delivered twice.
    EXPECT_EQ(terminal.TakeReplies(), "");
  }
}

TEST(VirtualTerminal, TypesUtf8AsItIs) {
  VirtualTerminal terminal(25, 80);
  // The three characters are one, two and three bytes long, so a cut or re-encoded sequence would
  // show.
  terminal.Type("aé€");
  EXPECT_EQ(terminal.TakeReplies(), "aé€");
}

TEST(VirtualTerminal, ImagesDifferInColourAlone) {
  VirtualTerminal plain(25, 80);
  VirtualTerminal coloured(25, 80);
  plain.Feed("menu");
  coloured.Feed("\x1b[93mmenu");
  // The text is equal and the images are not: comparing lines alone would miss a screen that
  // changed only its colours.
  EXPECT_EQ(plain.Image().lines, coloured.Image().lines);
  EXPECT_NE(plain.Image(), coloured.Image());
}

TEST(VirtualTerminal, AnswersCursorPositionQueries) {
  VirtualTerminal terminal(25, 80);
  // ESC [6n asks for the cursor position; the answer, counted from 1, comes out through the same
  // replies as typed keys.
  terminal.Feed("\x1b[3;4H\x1b[6n");
  EXPECT_EQ(terminal.TakeReplies(), "\x1b[3;4R");
}

}  // namespace
}  // namespace basket::e2e
