/*
 * Turns a reading of a libvterm-style terminal or of a tmux pane into one common grid of cells,
 * then compares two such grids and puts their differences into words. SeenOn and SeenOnTmux build
 * the grid row after row, the order in which At finds a cell again. CellsThatLookDifferent walks
 * two grids together; LookAlike gives the plain answer from it, and DescribeDifferences the text
 * for a failed test, so both judge a cell by the same rule.
 */
#include "seen_screen.h"

#include <algorithm>
#include <sstream>

#include "pc_colour.h"
#include "tmux_capture.h"

namespace basket::e2e {

namespace {

// Caps the cell by cell list at the end of a message; the count and the colour rows above it still
// cover all differences.
constexpr std::size_t kCellsListed = 24;

// Exactly one space; a cell with an empty text would not count as blank.
[[nodiscard]] bool IsBlank(const SeenCell& cell) { return cell.text == " "; }

// A hidden cursor is on no cell, so it never makes a blank's foreground matter.
[[nodiscard]] bool CursorOn(const CursorView& cursor, int row, int column) {
  return cursor.visible && cursor.row == row && cursor.column == column;
}

// -1 stands for a colour with no PC equivalent. Two such colours compare as equal even if the
// terminal's own values differ.
int PcColourOrNone(const TerminalColour& colour, bool isBackground) {
  return PcColourOfPaletteColour(colour, isBackground).value_or(-1);
}

// Bold is resolved before the swap for reverse video, so the brightened colour moves with the
// foreground: bold, reversed text in colour 4 ends with background 12.
SeenCell SeenOnTmux(const std::string& text, const CellStyle& style) {
  TerminalColour foreground = style.foreground;
  // Indexes 0 to 7 move to their bright partners, 4 to 12 for example. Indexes from 8 up, RGB
  // colours and the default are left as they are, and so is the background.
  if (style.bold && foreground.kind == TerminalColour::Kind::kIndexed && foreground.index < 8) foreground.index += 8;
  const int foregroundColour = PcColourOrNone(foreground, false);
  const int backgroundColour = PcColourOrNone(style.background, true);
  // Reverse video swaps the two, the default ones too.
  return SeenCell{.text = text,
                  .foreground = style.reverse ? backgroundColour : foregroundColour,
                  .background = style.reverse ? foregroundColour : backgroundColour,
                  .bold = style.bold,
                  .blink = style.blink,
                  .underline = style.underline};
}

// Text, background and underline count for every cell, as they show even on a blank. The texts are
// equal past the first test, so asking whether the first cell is blank answers for both.
bool CellsLookAlike(const SeenCell& first, const SeenCell& second, bool underCursor) {
  if (first.text != second.text || first.background != second.background || first.underline != second.underline) {
    return false;
  }
  if (IsBlank(first) && !underCursor) return true;
  if (first.foreground != second.foreground) return false;
  // Reached by a blank only when it is under a cursor: its foreground has been compared by now,
  // but its bold and blink are still not seen.
  return IsBlank(first) || (first.bold == second.bold && first.blink == second.blink);
}

// Two hidden cursors are alike wherever they stand; two visible ones must be equal in full.
bool CursorsLookAlike(const CursorView& first, const CursorView& second) {
  return first.visible == second.visible && (!first.visible || first == second);
}

std::string CursorText(const CursorView& cursor) {
  std::ostringstream out;
  out << cursor;
  return out.str();
}

// Colour 12 gives 'c'; -1, or a number past 15, gives '?', so that each cell keeps exactly one
// character and the rows stay aligned.
char ColourDigit(int colour) { return colour >= 0 && colour < 16 ? "0123456789abcdef"[colour] : '?'; }

// A row's colours, one hex digit a cell; '-' for the foreground of a blank, which is not seen.
std::string ColourRow(const SeenScreen& screen, int row, bool foreground) {
  std::string digits;
  for (int column = 1; column <= screen.columns; ++column) {
    const SeenCell& cell = screen.At(row, column);
    if (!foreground) {
      digits += ColourDigit(cell.background);
    } else {
      // Only this screen's own cursor counts here, while the comparison heeds the cursors of both.
      // A blank under one screen's cursor can thus show a digit in one row and '-' in the other.
      digits += IsBlank(cell) && !CursorOn(screen.cursor, row, column) ? '-' : ColourDigit(cell.foreground);
    }
  }
  return digits;
}

std::string TextOf(const SeenScreen& screen) {
  std::vector<std::string> lines;
  for (int row = 1; row <= screen.rows; ++row) {
    std::string line;
    for (int column = 1; column <= screen.columns; ++column) line += screen.At(row, column).text;
    lines.push_back(std::move(line));
  }
  return NumberedLines(lines, screen.columns) + CursorText(screen.cursor) + "\n";
}

}  // namespace

// Row 2, column 3 of an 80-column screen is index 82. Only an index outside the whole vector
// throws; a column past the row's end would reach into the next row, so callers keep to
// 1..columns.
const SeenCell& SeenScreen::At(int row, int column) const {
  return cells.at(static_cast<std::size_t>((row - 1) * columns + (column - 1)));
}

SeenCell& SeenScreen::At(int row, int column) {
  return cells.at(static_cast<std::size_t>((row - 1) * columns + (column - 1)));
}

// Cells are appended in the order At computes, so the row loop must stay the outer one.
SeenScreen SeenOn(const VirtualTerminal& terminal) {
  SeenScreen screen{.rows = terminal.Rows(), .columns = terminal.Columns(), .cells = {}, .cursor = terminal.Cursor()};
  for (int row = 1; row <= screen.rows; ++row) {
    for (int column = 1; column <= screen.columns; ++column) {
      const CellStyle style = terminal.Style(row, column);
      screen.cells.push_back(SeenCell{.text = terminal.Text(row, column, 1),
                                      .foreground = terminal.PcForegroundOf(style),
                                      .background = terminal.PcBackgroundOf(style),
                                      .bold = style.bold,
                                      .blink = style.blink,
                                      .underline = style.underline});
    }
  }
  return screen;
}

// Relies on what ParseCapture ensures: all lines have the same number of characters, and there is
// one style for each of them. The width is taken from the lines, so an image without lines has 0
// columns.
SeenScreen SeenOnTmux(const ScreenImage& image) {
  SeenScreen screen{.rows = static_cast<int>(image.lines.size()), .columns = 0, .cells = {}, .cursor = image.cursor};
  for (const std::string& line : image.lines) {
    const std::vector<std::string> texts = CellTextsOf(line);
    screen.columns = static_cast<int>(texts.size());
    for (const std::string& text : texts) {
      // The number of cells made so far is the index of the next style, which keeps text and style
      // in step across rows.
      screen.cells.push_back(SeenOnTmux(text, image.styles.at(screen.cells.size())));
    }
  }
  return screen;
}

// Looks only at the area both screens have, so a difference in size goes unreported here and
// callers check it themselves. The result is in row order, then column order.
std::vector<CellDifference> CellsThatLookDifferent(const SeenScreen& first, const SeenScreen& second) {
  std::vector<CellDifference> differences;
  for (int row = 1; row <= std::min(first.rows, second.rows); ++row) {
    for (int column = 1; column <= std::min(first.columns, second.columns); ++column) {
      // A visible cursor on either screen is enough to make the foreground of a blank count in
      // both.
      const bool underCursor = CursorOn(first.cursor, row, column) || CursorOn(second.cursor, row, column);
      if (!CellsLookAlike(first.At(row, column), second.At(row, column), underCursor)) {
        differences.push_back({row, column});
      }
    }
  }
  return differences;
}

bool LookAlike(const SeenScreen& first, const SeenScreen& second) {
  return first.rows == second.rows && first.columns == second.columns &&
         CursorsLookAlike(first.cursor, second.cursor) && CellsThatLookDifferent(first, second).empty();
}

std::string Describe(const SeenCell& cell) {
  std::string text = "'" + cell.text + "' " + std::string(PcColourName(cell.foreground)) + " on " +
                     std::string(PcColourName(cell.background));
  if (cell.bold) text += ", bold";
  if (cell.blink) text += ", blinking";
  if (cell.underline) text += ", underlined";
  return text;
}

// The message grows in steps: both screens as text, then size or cursors, then the colours of the
// differing rows, then single cells.
std::string DescribeDifferences(std::string_view firstName, const SeenScreen& first, std::string_view secondName,
                                const SeenScreen& second) {
  std::string out = std::string(firstName) + ":\n" + TextOf(first) + std::string(secondName) + ":\n" + TextOf(second);
  // With unequal sizes a cell by cell list would mean little, and At could be asked for a cell one
  // screen lacks.
  if (first.rows != second.rows || first.columns != second.columns) {
    return out + "The screens differ in size.\n";
  }
  if (!CursorsLookAlike(first.cursor, second.cursor)) out += "The cursors differ.\n";
  const std::vector<CellDifference> differences = CellsThatLookDifferent(first, second);
  // Happens when only the cursors differ, or nothing does.
  if (differences.empty()) return out;
  const std::size_t nameWidth = std::max(firstName.size(), secondName.size());
  // Pads the shorter name so that the colour rows line up: beside a name of 8 characters, one of 4
  // gets 4 more blanks.
  const auto label = [nameWidth](std::string_view name, std::string_view which) {
    return "  " + std::string(name) + std::string(nameWidth - name.size(), ' ') + " " + std::string(which) + " |";
  };
  out += "Colours of the rows that differ, a hex digit a cell (0 black, 1 blue, 4 red, 7 light grey, e yellow, "
         "f white; - where a blank's foreground is not seen):\n";
  // Rows count from 1, so 0 matches none. As the differences come sorted by row, remembering the
  // last one is enough to print each row once.
  int lastRow = 0;
  for (const CellDifference& difference : differences) {
    if (difference.row == lastRow) continue;
    lastRow = difference.row;
    out += "row " + std::to_string(difference.row) + "\n";
    out += label(firstName, "fg") + ColourRow(first, difference.row, true) + "|\n";
    out += label(secondName, "fg") + ColourRow(second, difference.row, true) + "|\n";
    out += label(firstName, "bg") + ColourRow(first, difference.row, false) + "|\n";
    out += label(secondName, "bg") + ColourRow(second, difference.row, false) + "|\n";
  }
  out += std::to_string(differences.size()) + " cells look different";
  out += differences.size() > kCellsListed ? " (the first " + std::to_string(kCellsListed) + "):\n" : ":\n";
  for (std::size_t i = 0; i < std::min(differences.size(), kCellsListed); ++i) {
    const auto [row, column] = differences[i];
    out += "  row " + std::to_string(row) + ", column " + std::to_string(column) + ": " + std::string(firstName) +
           " " + Describe(first.At(row, column)) + "; " + std::string(secondName) + " " +
           Describe(second.At(row, column)) + "\n";
  }
  return out;
}

}  // namespace basket::e2e
