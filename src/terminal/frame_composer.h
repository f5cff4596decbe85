#pragma once
// One way of drawing one frame: the bytes that take the terminal from what it
// shows to what the frame is to show, composed with the picture of the
// terminal they leave behind. The frame writer composes a frame in more than
// one way (over what the terminal shows, or after clearing it) and sends the
// shortest; a composer is cheap to copy, so a way can also be tried for a part
// of the screen and given up.
//
// Cells are compared by how they look (a blank is a blank whatever its
// foreground), except the one under a visible cursor: terminals draw the block
// cursor in the foreground of its cell, so that cell is always sent in the
// colours the screen memory holds for it.

#include <optional>
#include <string>
#include <vector>

#include "terminal/cell_looks.h"
#include "terminal/cursor_moves.h"
#include "terminal/rendition.h"
#include "terminal/terminal_capabilities.h"

namespace basket {

// Where the cursor is and how the terminal draws what it is sent next; none
// where that is not known.
struct Pen {
  std::optional<TerminalPosition> cursor;
  std::optional<Rendition> rendition;
};

// The terminal as the writer knows it.
struct TerminalPicture {
  int rows = 0;
  int columns = 0;
  std::vector<Look> cells;  // row after row; a cell not known looks like nothing a cell can show
  Pen pen;

  [[nodiscard]] std::size_t IndexOf(int row, int column) const {
    return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(columns) +
           static_cast<std::size_t>(column - 1);
  }
};

// What the writer draws with, the same for every frame.
struct DrawingTools {
  const TerminalCapabilities& capabilities;
  const CursorMoves& moves;
  const RenditionChanges& changes;
};

// The frame to show: every cell of the terminal, and the cell whose colours
// must be exact (under the visible cursor), if any.
struct WantedFrame {
  const std::vector<Look>& cells;
  std::optional<TerminalPosition> exactCell;
};

class FrameComposer {
 public:
  FrameComposer(const DrawingTools& tools, const WantedFrame& wanted, TerminalPicture shown);

  // Clears the whole screen in the rendition's background (the terminal's own
  // where it cannot erase in another).
  void ClearScreen(const Rendition& rendition);
  // Draws every cell that does not look as wanted, row by row.
  void PaintRows();
  // Leaves the cursor on its cell.
  void PlaceCursor(TerminalPosition position);

  [[nodiscard]] const std::string& Bytes() const { return bytes_; }
  [[nodiscard]] TerminalPicture TakePicture() { return std::move(shown_); }

 private:
  void PaintRow(int row);
  // Clears the row from the column to its end in the rendition's background,
  // then draws the cells of that part that are not to be blanks of it.
  void ClearRowFrom(int row, int column, const Rendition& rendition);
  // Draws the cells of columns from..to of a row that are not as wanted.
  void PaintSpan(int row, int from, int to);
  // Takes the cursor to the cell: moves it, or writes again the cells on the
  // way where that is cheaper.
  void Reach(int row, int column);
  void WriteCell(int row, int column);
  // Appends the cell's bytes to `out` and moves `pen` past it; returns how the
  // cell then looks on the terminal.
  [[nodiscard]] Look DrawCell(int row, int column, Pen& pen, std::string& out) const;

  [[nodiscard]] const Look& Wanted(int row, int column) const;
  [[nodiscard]] bool Changed(int row, int column) const;
  [[nodiscard]] bool IsExact(int row, int column) const;
  [[nodiscard]] int LastColumnToWrite(int row) const;
  // Whether erasing can leave blanks of this rendition's background.
  [[nodiscard]] bool ErasesTo(const Rendition& rendition) const;
  // How a cell looks after an erase with the pen's rendition.
  [[nodiscard]] Look Erased() const;

  // Pointers, so that a composer can be copied and assigned.
  const DrawingTools* tools_;
  const WantedFrame* wanted_;
  TerminalPicture shown_;
  std::string bytes_;
};

}  // namespace basket
