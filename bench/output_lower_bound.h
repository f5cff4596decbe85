#pragma once
// A lower bound of the bytes that turn one picture on an xterm-256color into
// another: each cell that looks different, in UTF-8; before each cell written
// where the cursor is not, the shortest cursor move the terminal's description
// offers (or the cells on the way written again, where that is shorter); each
// change of colour from the terminal's pen to the cells written and between
// them; and at the end the move to the
// cursor's place and the change of its visibility. Clearing and repeating are
// left out, so output that uses them can come in below the bound.

#include <cstddef>
#include <string>
#include <vector>

#include "virtual_terminal.h"

namespace basket::e2e {

struct CellLook {
  std::string glyph;  // the cell's text, in UTF-8
  int foreground = 0;  // PC colours as shown, reverse video applied
  int background = 0;
  bool bold = false;
  bool blink = false;
  bool underline = false;
};

// What a terminal shows, cell by cell.
struct Picture {
  int rows = 0;
  int columns = 0;
  std::vector<CellLook> cells;  // row after row
  CursorView cursor;
  CellLook pen;  // the colours the next character is drawn in; no glyph
};

[[nodiscard]] Picture PictureOf(const VirtualTerminal& terminal);

[[nodiscard]] std::size_t LowerBound(const Picture& before, const Picture& after);

}  // namespace basket::e2e
