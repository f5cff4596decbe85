#pragma once
// A lower bound of the bytes that turn one picture on a terminal into another,
// computed from the terminal's description: the shortest stream, drawing the
// rows from top to bottom and each row from left to right, that leaves every
// cell looking as wanted, made of what the frame writer may send and nothing
// else: any cursor move the description offers (or the cells on the way
// written again), any change of colours and attributes, an erase to the end
// of a row (at most one per row, in any background), a clear of the whole
// screen first, and the glyphs. The cell under a visible cursor must end in
// its colours, foreground too, and drawn rather than left by an erase, whose
// foreground differs between terminals. The shortest such stream is found
// exactly (a search over the pen and the cursor, cell by cell), and then made
// shorter still where that is simpler: rewriting cells on the way costs their
// glyphs alone, whatever their colours. A writer that sends less than this
// uses something the bound does not know of.

#include <cstddef>
#include <string>
#include <vector>

#include "terminal/terminal_capabilities.h"
#include "virtual_terminal.h"

namespace basket::e2e {

struct CellLook {
  std::string glyph;  // the cell's text, in UTF-8
  int foreground = 0;  // PC colours as shown, reverse video applied
  int background = 0;
  bool bold = false;
  bool blink = false;
  bool underline = false;
  bool erased = false;  // last blanked by an erase, not drawn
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

[[nodiscard]] std::size_t LowerBound(const TerminalCapabilities& description, const Picture& before,
                                     const Picture& after);

}  // namespace basket::e2e
