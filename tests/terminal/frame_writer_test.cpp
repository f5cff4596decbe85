// The frame writer as a unit: two frames, one after the other, composed for a
// terminal description and fed to a terminal in memory (libvterm). The second
// frame must leave the terminal showing the new screen cell for cell, colours,
// cursor and its visibility included, in no more bytes than the change's bound.

#include "terminal/frame_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "base/cp437.h"
#include "console/pc_colour.h"
#include "terminal/cell_looks.h"
#include "output_lower_bound.h"
#include "terminal/fake_description.h"
#include "terminal/terminfo_string.h"
#include "virtual_terminal.h"

namespace basket {
namespace {

using e2e::VirtualTerminal;

struct Frame {
  ScreenMemory screen;
  CursorState cursor;
};

// Screens to change between.

constexpr std::uint8_t kFrameColour = MakeAttr(pc::kBlue, pc::kBlack);
constexpr std::uint8_t kTextColour = MakeAttr(pc::kWhite, pc::kBlack);
constexpr std::uint8_t kTypedColour = MakeAttr(pc::kYellow, pc::kBlack);

void Write(ScreenMemory& screen, int column, int row, std::string_view text, std::uint8_t attribute) {
  for (const char c : text) screen.Put(column++, row, Cell{static_cast<std::uint8_t>(c), attribute});
}

void Box(ScreenMemory& screen, int left, int top, int right, int bottom, std::uint8_t attribute) {
  for (int column = left + 1; column < right; ++column) {
    screen.Put(column, top, Cell{0xC4, attribute});
    screen.Put(column, bottom, Cell{0xC4, attribute});
  }
  for (int row = top + 1; row < bottom; ++row) {
    screen.Put(left, row, Cell{0xB3, attribute});
    screen.Put(right, row, Cell{0xB3, attribute});
  }
  screen.Put(left, top, Cell{0xDA, attribute});
  screen.Put(right, top, Cell{0xBF, attribute});
  screen.Put(left, bottom, Cell{0xC0, attribute});
  screen.Put(right, bottom, Cell{0xD9, attribute});
}

Frame Blank() { return Frame{}; }

Frame Menu() {
  Frame frame;
  Box(frame.screen, 2, 2, 79, 11, kFrameColour);
  Write(frame.screen, 34, 7, "Version : ", kTextColour);
  Write(frame.screen, 44, 7, "2.0", kTypedColour);
  Box(frame.screen, 23, 12, 57, 24, kFrameColour);
  Write(frame.screen, 35, 12, " MAIN MENU ", kTypedColour);
  Write(frame.screen, 24, 14, "    1. ", kTextColour);
  Write(frame.screen, 31, 14, "Process", kTypedColour);
  Write(frame.screen, 38, 14, " Shopping List", kTextColour);
  Write(frame.screen, 24, 22, "    Your Selection --> ", kTextColour);
  frame.cursor = CursorState{.column = 47, .row = 22, .visible = true};
  return frame;
}

Frame MenuWithOneCellChanged() {
  Frame frame = Menu();
  frame.screen.Put(40, 18, Cell{'X', kTypedColour});
  return frame;
}

// Blanks in another foreground: nothing a user could see, but under the
// cursor, which terminals draw in the foreground of its cell.
Frame MenuWithBlanksRecoloured() {
  Frame frame = Menu();
  for (int row = 1; row <= ScreenMemory::kRows; ++row) {
    for (int column = 1; column <= ScreenMemory::kColumns; ++column) {
      const Cell cell = frame.screen.At(column, row);
      const bool underCursor = row == frame.cursor.row && column == frame.cursor.column;
      if (cell.character == ' ' && !underCursor) frame.screen.Put(column, row, Cell{' ', kTypedColour});
    }
  }
  return frame;
}

// The blank under the cursor in a foreground of its own, as a prompt leaves
// it where a frame's blue was drawn before.
Frame MenuWithTheBlankUnderTheCursorRecoloured() {
  Frame frame = Menu();
  frame.screen.Put(frame.cursor.column, frame.cursor.row, Cell{' ', kFrameColour});
  return frame;
}

// The same blank, but the cursor hidden: nothing to see.
Frame MenuWithTheBlankUnderTheHiddenCursorRecoloured() {
  Frame frame = MenuWithTheBlankUnderTheCursorRecoloured();
  frame.cursor.visible = false;
  return frame;
}

Frame MenuWithTheCursorHidden() {
  Frame frame = Menu();
  frame.cursor.visible = false;
  return frame;
}

Frame MenuWithTextRowCleared() {
  Frame frame = Menu();
  for (int column = 1; column <= ScreenMemory::kColumns; ++column) frame.screen.Put(column, 14, Cell{});
  return frame;
}

// The bottom row blank in a background of its own, as a status line; and
// only its last cell so, next to a blank in the screen's black.
constexpr std::uint8_t kStatusColour = MakeAttr(pc::kWhite, pc::kBlue);

Frame MenuWithAColouredBottomRow() {
  Frame frame = Menu();
  for (int column = 1; column <= ScreenMemory::kColumns; ++column) {
    frame.screen.Put(column, ScreenMemory::kRows, Cell{' ', kStatusColour});
  }
  return frame;
}

Frame MenuWithAColouredLastCell() {
  Frame frame = Menu();
  frame.screen.Put(ScreenMemory::kColumns, ScreenMemory::kRows, Cell{' ', kStatusColour});
  return frame;
}

Frame MenuWithCursorHiddenElsewhere() {
  Frame frame = Menu();
  frame.cursor = CursorState{.column = 3, .row = 3, .visible = false};
  return frame;
}

// Every cell a letter, the colours changing along each row and down the screen.
Frame FullOfText() {
  Frame frame;
  for (int row = 1; row <= ScreenMemory::kRows; ++row) {
    for (int column = 1; column <= ScreenMemory::kColumns; ++column) {
      const auto letter = static_cast<std::uint8_t>('A' + (row * 7 + column) % 26);
      const auto foreground = static_cast<std::uint8_t>((row + column / 10) % 16);
      const auto background = static_cast<std::uint8_t>((row / 5 + 1) % 8);
      frame.screen.Put(column, row, Cell{letter, MakeAttr(foreground, background)});
    }
  }
  frame.cursor = CursorState{.column = 80, .row = 25, .visible = true};
  return frame;
}

// Two cells in opposite corners, the bottom one next to the last cell.
Frame FarCorners() {
  Frame frame;
  frame.screen.Put(1, 1, Cell{'A', kTypedColour});
  frame.screen.Put(79, 25, Cell{'B', kTextColour});
  frame.cursor = CursorState{.column = 40, .row = 13, .visible = false};
  return frame;
}

// All 256 code page characters, the control codes among them, which must show
// as their pictures and never act on the terminal.
Frame EveryCharacter() {
  Frame frame;
  for (int code = 0; code < 256; ++code) {
    frame.screen.Put(code % 64 + 1, code / 64 + 1, Cell{static_cast<std::uint8_t>(code), kTextColour});
  }
  frame.cursor = CursorState{.column = 1, .row = 6, .visible = true};
  return frame;
}

// Bounds.

std::size_t Utf8Length(char32_t code) { return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4; }

// Every cell that is not a blank sent once, with a change of rendition before
// each cell whose attribute differs from the last one sent, and a move to each
// row.
std::size_t PaintBound(const Frame& frame) {
  constexpr std::size_t kRenditionChange = 16;
  constexpr std::size_t kMove = 10;
  std::size_t bytes = kMove;
  std::optional<std::uint8_t> attribute;
  for (int row = 1; row <= ScreenMemory::kRows; ++row) {
    bytes += kMove;
    for (int column = 1; column <= ScreenMemory::kColumns; ++column) {
      const Cell cell = frame.screen.At(column, row);
      if (cell.character == ' ') continue;
      bytes += Utf8Length(cp437::ToUnicode(cell.character));
      if (attribute != cell.attribute) bytes += kRenditionChange;
      attribute = cell.attribute;
    }
  }
  return bytes;
}

// A terminal that cannot erase in the current background must be sent every
// blank that is to show the screen's black: its own background may be another.
std::size_t BlanksBound(const TerminalCapabilities& description, int rows, int columns) {
  return description.backColourErase ? 0 : static_cast<std::size_t>(rows * columns);
}

struct ScreenChange {
  const char* label;
  Frame (*before)();
  Frame (*after)();
  std::size_t (*bound)(const TerminalCapabilities& description, const Frame& after);
  // The terminal's size for the second frame; a resize where it differs, and
  // the whole screen is drawn again.
  int rows = ScreenMemory::kRows;
  int columns = ScreenMemory::kColumns;
};
void PrintTo(const ScreenChange& change, std::ostream* out) { *out << change.label; }

const ScreenChange kChanges[] = {
    {"Nothing", Menu, Menu, [](const TerminalCapabilities&, const Frame&) -> std::size_t { return 0; }},
    // A move there and back, a colour, the cell.
    {"OneCell", Menu, MenuWithOneCellChanged,
     [](const TerminalCapabilities&, const Frame&) -> std::size_t { return 32; }},
    {"ColourOnlyOnBlanks", Menu, MenuWithBlanksRecoloured,
     [](const TerminalCapabilities&, const Frame&) -> std::size_t { return 0; }},
    // A colour, the blank, a move back.
    {"ColourOfTheBlankUnderTheCursor", Menu, MenuWithTheBlankUnderTheCursorRecoloured,
     [](const TerminalCapabilities&, const Frame&) -> std::size_t { return 24; }},
    {"ColourOfTheBlankUnderTheHiddenCursor", MenuWithTheCursorHidden, MenuWithTheBlankUnderTheHiddenCursorRecoloured,
     [](const TerminalCapabilities&, const Frame&) -> std::size_t { return 0; }},
    {"RowCleared", Menu, MenuWithTextRowCleared,
     [](const TerminalCapabilities& description, const Frame&) -> std::size_t {
       return description.clearToLineEnd.empty() ? 80 + 24 : 24;
     }},
    // A move, a colour and an erase; or, where erasing cannot give the
    // colour, the blanks written out.
    {"BottomRowColoured", Menu, MenuWithAColouredBottomRow,
     [](const TerminalCapabilities& description, const Frame&) -> std::size_t {
       return description.backColourErase ? 32 : ScreenMemory::kColumns + 32;
     }},
    {"LastCellColoured", Menu, MenuWithAColouredLastCell,
     [](const TerminalCapabilities&, const Frame&) -> std::size_t { return 32; }},
    {"CursorOnly", Menu, MenuWithCursorHiddenElsewhere,
     [](const TerminalCapabilities&, const Frame&) -> std::size_t { return 24; }},
    {"WholeScreen", Blank, FullOfText, [](const TerminalCapabilities&, const Frame& after) { return PaintBound(after); }},
    {"WholeScreenOverAnother", Menu, FullOfText,
     [](const TerminalCapabilities&, const Frame& after) { return PaintBound(after); }},
    {"FramesOverBlank", Blank, Menu,
     [](const TerminalCapabilities&, const Frame& after) { return PaintBound(after); }},
    {"WideMove", Blank, FarCorners, [](const TerminalCapabilities&, const Frame&) -> std::size_t { return 2 * 24 + 24; }},
    {"EveryCharacter", Blank, EveryCharacter,
     [](const TerminalCapabilities&, const Frame& after) { return PaintBound(after); }},
    {"Resize", Menu, Menu,
     [](const TerminalCapabilities& description, const Frame& after) {
       return PaintBound(after) + BlanksBound(description, 30, 100) + 24;
     },
     30, 100},
    {"ResizeSmaller", Menu, Menu,
     [](const TerminalCapabilities& description, const Frame& after) {
       return PaintBound(after) + BlanksBound(description, 20, 60) + 24;
     },
     20, 60},
};

struct Description {
  std::string label;
  TerminalCapabilities capabilities;
  std::string type;  // the terminfo name of a real one
};
void PrintTo(const Description& description, std::ostream* out) { *out << description.label; }

std::vector<Description> Descriptions() {
  // A terminal that erases in the current background and wraps as soon as
  // its last column is written: its last cell can only be erased.
  TerminalCapabilities wrappingAtOnce = testing::FakeDescription();
  wrappingAtOnce.eatsNewlineAfterWrap = false;
  std::vector<Description> all{{"Fake", testing::FakeDescription(), ""},
                               {"FakeWrappingAtOnce", wrappingAtOnce, ""},
                               {"Bare", testing::BareDescription(), ""}};
  for (const std::string& type : testing::kRealTerminalTypes) {
    if (std::optional<TerminalCapabilities> capabilities = CapabilitiesOf(type)) {
      std::string label = type;
      std::replace(label.begin(), label.end(), '-', '_');
      all.push_back({label, *capabilities, type});
    }
  }
  return all;
}

std::string Utf8(char32_t code) {
  std::string text;
  if (code < 0x80) {
    text += static_cast<char>(code);
  } else if (code < 0x800) {
    text += static_cast<char>(0xC0 | (code >> 6));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    text += static_cast<char>(0xE0 | (code >> 12));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  }
  return text;
}

// What the terminal shows against what the frame asks for, as a list of the
// cells that differ.
std::vector<std::string> Differences(const VirtualTerminal& terminal, const Frame& frame,
                                     const TerminalCapabilities& description) {
  const auto underVisibleCursor = [&](int row, int column) {
    return frame.cursor.visible && row == frame.cursor.row && column == frame.cursor.column;
  };
  const ColourDepth depth = ColourModelOf(description).depth;
  // Writing the last cell of a terminal that wraps at once would scroll it: the
  // writer leaves a character there as it was, and a blank can only be erased,
  // which gives it its background where the terminal erases in the current one.
  const bool lastCellOnlyErased = description.autoMargins && !description.eatsNewlineAfterWrap;
  const auto lastCellLeft = [&](int row, int column, bool blank) {
    const bool last = row == terminal.Rows() && column == terminal.Columns();
    return lastCellOnlyErased && last && !(blank && description.backColourErase);
  };
  std::vector<std::string> differences;
  const auto differ = [&](int row, int column, const std::string& what) {
    differences.push_back("row " + std::to_string(row) + ", column " + std::to_string(column) + ": " + what);
  };
  for (int row = 1; row <= terminal.Rows(); ++row) {
    for (int column = 1; column <= terminal.Columns(); ++column) {
      // Beyond the screen memory the terminal shows blanks in its colours.
      const Cell cell = frame.screen.At(column, row);
      const std::string expected = Utf8(cp437::ToUnicode(cell.character));
      const bool blank = expected == " ";
      if (lastCellLeft(row, column, blank)) continue;
      const std::string shown = terminal.Text(row, column, 1);
      if (shown != expected) differ(row, column, "'" + shown + "' for '" + expected + "'");
      if (depth == ColourDepth::kNone) {
        if (!description.enterReverse.empty() && terminal.Style(row, column).reverse != (BackgroundOf(cell.attribute) != 0)) {
          differ(row, column, "reverse video");
        }
        continue;
      }
      if (terminal.PcBackground(row, column) != BackgroundOf(cell.attribute)) differ(row, column, "background");
      if ((!blank || underVisibleCursor(row, column)) && terminal.PcForeground(row, column) != ForegroundOf(cell.attribute)) {
        differ(row, column, "foreground");
      }
    }
  }
  return differences;
}

class FrameWriterTest : public ::testing::TestWithParam<std::tuple<Description, ScreenChange>> {};

TEST_P(FrameWriterTest, SecondFrameShowsTheNewScreenWithinItsBound) {
  const auto& [description, change] = GetParam();
  VirtualTerminal terminal(ScreenMemory::kRows, ScreenMemory::kColumns);
  FrameWriter writer(description.capabilities, true);
  writer.Forget(ScreenMemory::kRows, ScreenMemory::kColumns);
  const Frame before = change.before();
  std::string first;
  writer.Compose(before.screen, before.cursor, first);
  terminal.Feed(first);
  if (change.rows != terminal.Rows() || change.columns != terminal.Columns()) {
    terminal.Resize(change.rows, change.columns);
    writer.Forget(change.rows, change.columns);
  }

  const e2e::Picture shownBefore = e2e::PictureOf(terminal);
  const Frame after = change.after();
  std::string second;
  writer.Compose(after.screen, after.cursor, second);
  terminal.Feed(second);

  const std::vector<std::string> differences = Differences(terminal, after, description.capabilities);
  EXPECT_TRUE(differences.empty()) << differences.size() << " cells differ, the first: " << differences.front() << "\n"
                                   << terminal.Dump();
  const bool canHide = !description.capabilities.cursorInvisible.empty();
  const e2e::CursorView cursor{.row = std::min(after.cursor.row, change.rows),
                               .column = std::min(after.cursor.column, change.columns),
                               .visible = after.cursor.visible || !canHide};
  EXPECT_EQ(terminal.Cursor(), cursor);
  EXPECT_LE(second.size(), change.bound(description.capabilities, after)) << ::testing::PrintToString(second);

  // Against the shortest stream that draws the same change with what the
  // writer may send: never below it, which would mean it sends something
  // else, and close to it. The bound counts colours at sixteen or more.
  const bool resized = change.rows != ScreenMemory::kRows || change.columns != ScreenMemory::kColumns;
  if (!resized && ColourModelOf(description.capabilities).depth == ColourDepth::kSixteen) {
    const std::size_t shortest = e2e::LowerBound(description.capabilities, shownBefore, e2e::PictureOf(terminal));
    EXPECT_GE(second.size(), shortest) << ::testing::PrintToString(second);
    EXPECT_LE(static_cast<double>(second.size()), 1.2 * static_cast<double>(shortest) + 8)
        << "the shortest stream is " << shortest << " bytes";
  }

  // Composed again, the same screen costs nothing.
  std::string again;
  writer.Compose(after.screen, after.cursor, again);
  EXPECT_EQ(again, "");
}

INSTANTIATE_TEST_SUITE_P(Changes, FrameWriterTest, ::testing::Combine(::testing::ValuesIn(Descriptions()),
                                                                      ::testing::ValuesIn(kChanges)),
                         [](const auto& each) {
                           return std::get<0>(each.param).label + "_" + std::get<1>(each.param).label;
                         });

// Whether the bytes write a glyph into the bottom-right cell, followed on a
// terminal that wraps as soon as its last column is written and moves only by
// addressing (the bare description): there that write scrolls the screen. A
// terminal in memory that defers the wrap, as libvterm always does, cannot
// show it, so this reads the bytes.
bool WritesTheLastCell(std::string_view bytes, int rows, int columns) {
  int row = 1;
  int column = 1;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
      if (end < bytes.size() && bytes[end] == 'H') {
        const std::string parameters(bytes.substr(i + 2, end - i - 2));
        const std::size_t separator = parameters.find(';');
        row = separator == 0 || parameters.empty() ? 1 : std::stoi(parameters);
        column = separator == std::string::npos ? 1 : std::stoi(parameters.substr(separator + 1));
      }
      i = end;
    } else if (byte == 0x1B) {
      i += 2;  // a character set's choice: ESC ( B
    } else if (byte >= 0x20 && (byte & 0xC0) != 0x80) {
      if (row == rows && column == columns) return true;
      if (++column > columns) {
        column = 1;
        ++row;
      }
    }
  }
  return false;
}

TEST(FrameWriterLastCell, IsNeverWrittenWhereThatWouldScroll) {
  const TerminalCapabilities description = testing::BareDescription();
  ASSERT_TRUE(description.autoMargins && !description.eatsNewlineAfterWrap);
  for (const auto& [label, frame] : {std::pair{"every cell a letter", FullOfText()}, {"corners", FarCorners()}}) {
    FrameWriter writer(description, true);
    writer.Forget(ScreenMemory::kRows, ScreenMemory::kColumns);
    std::string bytes;
    writer.Compose(frame.screen, frame.cursor, bytes);
    EXPECT_FALSE(WritesTheLastCell(bytes, ScreenMemory::kRows, ScreenMemory::kColumns)) << label;
    // Where the terminal defers the wrap, it is written.
    FrameWriter deferring(testing::FakeDescription(), true);
    deferring.Forget(ScreenMemory::kRows, ScreenMemory::kColumns);
    std::string all;
    deferring.Compose(frame.screen, frame.cursor, all);
    EXPECT_EQ(WritesTheLastCell(all, ScreenMemory::kRows, ScreenMemory::kColumns),
              frame.screen.At(ScreenMemory::kColumns, ScreenMemory::kRows).character != ' ')
        << label;
  }
}

// Repeating a character (REP, CSI n b) is what terminals answering to xterm's
// name often lack, though xterm's description offers it: every change of the
// table, one after the other, on the descriptions that offer it, and not one
// repeat among the bytes.
TEST(FrameWriterRepeats, NoneOnADescriptionThatOffersThem) {
  const std::regex repeat("\x1b\\[[0-9]*b");
  int offering = 0;
  for (const Description& description : Descriptions()) {
    if (description.type.empty() || testing::TerminfoString(description.type, "rep").empty()) continue;
    ++offering;
    FrameWriter writer(description.capabilities, true);
    writer.Forget(ScreenMemory::kRows, ScreenMemory::kColumns);
    std::string bytes;
    for (const ScreenChange& change : kChanges) {
      for (const Frame& frame : {change.before(), change.after()}) writer.Compose(frame.screen, frame.cursor, bytes);
    }
    EXPECT_FALSE(std::regex_search(bytes, repeat)) << description.label << " was sent a repeat";
  }
  EXPECT_GE(offering, 1) << "xterm's description offers rep";
}

// Outside UTF-8 a line piece is drawn from the terminal's own line-drawing set,
// which has single lines only; without one it is an ASCII stand-in, as every
// other character of the code page beyond ASCII is.
struct NarrowGlyph {
  std::uint8_t code;
  const char* withLineDrawing;
  const char* withoutLineDrawing;
};

constexpr NarrowGlyph kNarrowGlyphs[] = {
    {0xDA, "┌", "+"}, {0xC4, "─", "-"}, {0xB3, "│", "|"}, {0xD9, "┘", "+"}, {0xC9, "┌", "+"},
    {0xCD, "─", "="}, {0xBA, "│", "|"}, {0xB6, "┤", "+"}, {0xC5, "┼", "+"}, {0x82, "e", "e"},
    {0x01, "o", "o"}, {0x1B, "<", "<"}, {'A', "A", "A"},  {0x00, " ", " "},
};

class NarrowFrame : public ::testing::TestWithParam<Description> {};

TEST_P(NarrowFrame, LinePiecesFromTheTerminalsOwnSet) {
  const TerminalCapabilities& description = GetParam().capabilities;
  const bool hasLineDrawing = !description.enterLineDrawing.empty() && !description.lineDrawingPairs.empty();
  Frame frame;
  int column = 1;
  for (const NarrowGlyph& glyph : kNarrowGlyphs) {
    // Each between letters, so that the set is left again after every piece.
    frame.screen.Put(column, 3, Cell{glyph.code, kFrameColour});
    frame.screen.Put(column + 1, 3, Cell{'x', kTextColour});
    column += 2;
  }
  VirtualTerminal terminal(ScreenMemory::kRows, ScreenMemory::kColumns);
  FrameWriter writer(description, false);
  writer.Forget(ScreenMemory::kRows, ScreenMemory::kColumns);
  std::string bytes = description.enableLineDrawing;  // as the back end takes the terminal
  writer.Compose(frame.screen, frame.cursor, bytes);
  terminal.Feed(bytes);
  column = 1;
  for (const NarrowGlyph& glyph : kNarrowGlyphs) {
    EXPECT_EQ(terminal.Text(3, column, 1), hasLineDrawing ? glyph.withLineDrawing : glyph.withoutLineDrawing)
        << "code " << int{glyph.code};
    EXPECT_EQ(terminal.Text(3, column + 1, 1), "x") << "after code " << int{glyph.code};
    column += 2;
  }
  for (const char byte : bytes) {
    EXPECT_EQ(static_cast<unsigned char>(byte) & 0x80, 0) << "a byte beyond ASCII outside UTF-8";
  }
}

INSTANTIATE_TEST_SUITE_P(Descriptions, NarrowFrame, ::testing::ValuesIn(Descriptions()),
                         [](const auto& each) { return each.param.label; });

}  // namespace
}  // namespace basket
