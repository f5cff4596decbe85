/*
 * Prices the difference between two screen pictures in bytes. PictureOf copies a terminal's cells,
 * cursor and pen into a Picture, and LowerBound walks two of these in reading order, carrying a
 * simulated cursor and pen from one written cell to the next. Each differing cell adds the
 * cheapest move to it, the colour change from the current pen and its glyph's bytes. The small
 * helpers above them price single moves and colour changes from fixed sequence lengths.
 */
#include "output_lower_bound.h"

#include <algorithm>
#include <initializer_list>

namespace basket::e2e {

namespace {

// The lengths of xterm-256color's strings, from its description.
constexpr std::size_t kColourChange = 5;      // setaf, setab of a PC colour: ESC [ 3 n m
constexpr std::size_t kAttributeOn = 4;       // bold, blink, smul: ESC [ n m
constexpr std::size_t kAttributesOff = 6;     // sgr0: ESC ( B ESC [ m
constexpr std::size_t kCursorShown = 13;      // cnorm: ESC [ ? 1 2 l ESC [ ? 2 5 h
constexpr std::size_t kCursorHidden = 6;      // civis: ESC [ ? 2 5 l

std::size_t Digits(int number) { return std::to_string(number).size(); }

// ESC [ n X for a count or a position; one step costs `step`.
std::size_t By(int count, std::size_t step) { return std::min(static_cast<std::size_t>(count) * step, 3 + Digits(count)); }

// Going down costs one byte a row and going up three, each capped by the counted form. From row 5
// to 7 costs 2, from 7 to 5 costs 4.
std::size_t Vertical(int from, int to) {
  if (from == to) return 0;
  const std::size_t address = 3 + Digits(to);  // vpa
  return std::min(address, to > from ? By(to - from, 1) /* cud1: LF */ : By(from - to, 3) /* cuu1 */);
}

// Takes the cheapest of an absolute address, a relative move and a carriage return followed by a
// move right. From column 10 to 14 these cost 5, 4 and 6, so the result is 4.
std::size_t Horizontal(int from, int to) {
  if (from == to) return 0;
  const std::size_t address = 3 + Digits(to);  // hpa
  const std::size_t relative = to > from ? By(to - from, 3) /* cuf1 */ : By(from - to, 1) /* cub1: BS */;
  const std::size_t fromStart = to == 1 ? 1 : 1 + By(to - 1, 3);  // cr, then right
  return std::min({address, relative, fromStart});
}

struct Place {
  int row;
  int column;
  friend bool operator==(const Place&, const Place&) = default;
};

// Compares one combined address with separate vertical and horizontal moves. From row 3, column 10
// to row 4, column 12 the address costs 7 and the separate moves 1 + 4, so the result is 5.
std::size_t Move(Place from, Place to) {
  if (from == to) return 0;
  std::size_t best = 4 + Digits(to.row) + Digits(to.column);  // cup
  if (to == Place{1, 1}) best = std::min<std::size_t>(best, 3);  // home
  return std::min(best, Vertical(from.row, to.row) + Horizontal(from.column, to.column));
}

bool IsBlank(const CellLook& cell) { return cell.glyph == " "; }

// Two blanks differ only by background, since a space shows no foreground. Their bold, blink and
// underline are ignored too.
bool LookAlike(const CellLook& a, const CellLook& b) {
  if (IsBlank(a) && IsBlank(b)) return a.background == b.background;
  return a.glyph == b.glyph && a.foreground == b.foreground && a.background == b.background && a.bold == b.bold &&
         a.blink == b.blink && a.underline == b.underline;
}

std::size_t Count(std::initializer_list<bool> conditions) {
  return static_cast<std::size_t>(std::count(conditions.begin(), conditions.end(), true));
}

std::size_t ColourChange(const CellLook& pen, const CellLook& wanted) {
  const bool backgroundChanges = pen.background != wanted.background;
  if (IsBlank(wanted)) return backgroundChanges ? kColourChange : 0;
  if ((pen.bold && !wanted.bold) || (pen.blink && !wanted.blink) || (pen.underline && !wanted.underline)) {
    // An attribute is dropped only by switching everything off, which loses the colours too, so
    // both are paid for again even if unchanged. Going from bold to plain costs 6 + 10 = 16 bytes,
    // and 20 if underline has to stay on.
    return kAttributesOff + 2 * kColourChange + kAttributeOn * Count({wanted.bold, wanted.blink, wanted.underline});
  }
  return kColourChange * Count({pen.foreground != wanted.foreground, backgroundChanges}) +
         kAttributeOn * Count({wanted.bold && !pen.bold, wanted.blink && !pen.blink,
                               wanted.underline && !pen.underline});
}

}  // namespace

Picture PictureOf(const VirtualTerminal& terminal) {
  const CellStyle pen = terminal.Pen();
  Picture picture{.rows = terminal.Rows(),
                  .columns = terminal.Columns(),
                  .cells = {},
                  .cursor = terminal.Cursor(),
                  .pen = CellLook{.glyph = "",
                                  .foreground = terminal.PcForegroundOf(pen),
                                  .background = terminal.PcBackgroundOf(pen),
                                  .bold = pen.bold,
                                  .blink = pen.blink,
                                  .underline = pen.underline}};
  for (int row = 1; row <= picture.rows; ++row) {
    for (int column = 1; column <= picture.columns; ++column) {
      const CellStyle style = terminal.Style(row, column);
      // Cells are appended row by row, the order that LowerBound's index arithmetic relies on.
      picture.cells.push_back(CellLook{.glyph = terminal.Text(row, column, 1),
                                       .foreground = terminal.PcForeground(row, column),
                                       .background = terminal.PcBackground(row, column),
                                       .bold = style.bold,
                                       .blink = style.blink,
                                       .underline = style.underline});
    }
  }
  return picture;
}

// Both pictures must have the same size: the loops run over the rows and columns of the second and
// index the first with them.
std::size_t LowerBound(const Picture& before, const Picture& after) {
  std::size_t bytes = 0;
  Place cursor{before.cursor.row, before.cursor.column};
  CellLook pen = before.pen;
  for (int row = 1; row <= after.rows; ++row) {
    const auto cellAt = [&](const Picture& picture, int column) -> const CellLook& {
      return picture.cells[static_cast<std::size_t>((row - 1) * picture.columns + column - 1)];
    };
    for (int column = 1; column <= after.columns; ++column) {
      const CellLook& wanted = cellAt(after, column);
      if (LookAlike(cellAt(before, column), wanted)) continue;
      if (cursor != Place{row, column}) {
        std::size_t move = Move(cursor, {row, column});
        // Moving right within a row can also be done by writing the cells between again. Only
        // their glyph bytes are counted, not colour changes, which keeps the bound low. Skipping
        // two ASCII cells from column 10 costs 2 this way instead of 4.
        if (cursor.row == row && cursor.column < column) {
          std::size_t rewritten = 0;
          for (int between = cursor.column; between < column; ++between) rewritten += cellAt(after, between).glyph.size();
          move = std::min(move, rewritten);
        }
        bytes += move;
      }
      bytes += ColourChange(pen, wanted) + wanted.glyph.size();
      // A blank shows nothing of the foreground, so it leaves it as it was.
      if (IsBlank(wanted)) {
        pen.background = wanted.background;
      } else {
        pen = wanted;
      }
      // After the last column this lies one past the row and matches no cell, so the next row's
      // first cell still pays for a move: 2 bytes, a line feed and a carriage return.
      cursor = {row, column + 1};
    }
  }
  bytes += Move(cursor, {after.cursor.row, after.cursor.column});
  if (before.cursor.visible != after.cursor.visible) bytes += after.cursor.visible ? kCursorShown : kCursorHidden;
  return bytes;
}

}  // namespace basket::e2e
