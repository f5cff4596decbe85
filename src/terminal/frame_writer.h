#pragma once
// Composes the bytes of one frame: what makes the terminal show the screen
// memory and the cursor, given what it shows now. It keeps the picture the
// terminal shows, compares the screen memory with it, and sends only the cells
// that look different (a blank is a blank whatever its foreground), with the
// cheapest cursor move to each run, the shortest change of rendition from the
// one the terminal has, and, where the terminal offers them, a clear to the
// end of a row and a repeated character. The caller writes the frame whole.
//
// The screen memory is drawn at the terminal's top-left; cells of a larger
// terminal beyond it are kept blank in the screen's own colours, and a smaller
// terminal shows what fits.

#include <optional>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/screen_memory.h"
#include "terminal/cell_looks.h"
#include "terminal/cursor_moves.h"
#include "terminal/rendition.h"
#include "terminal/terminal_capabilities.h"

namespace basket {

class FrameWriter {
 public:
  // utf8: whether the locale's character set is UTF-8.
  FrameWriter(TerminalCapabilities capabilities, bool utf8);
  FrameWriter(const FrameWriter&) = delete;
  FrameWriter& operator=(const FrameWriter&) = delete;

  // The terminal's size, and that what it shows is not known (at start, after
  // a resize, on resume): the next frame clears the screen and draws it whole.
  void Forget(int rows, int columns);

  // Appends the frame's bytes to `out`: none when the terminal shows the
  // screen and the cursor already.
  void Compose(const ScreenMemory& screen, const CursorState& cursor, std::string& out);

 private:
  // Where the cursor is and how the terminal draws what it is sent next; none
  // where that is not known.
  struct Pen {
    std::optional<TerminalPosition> cursor;
    std::optional<Rendition> rendition;
  };

  void TakeWanted(const ScreenMemory& screen);
  void ClearScreen(std::string& out);
  void SetCursorVisible(bool visible, std::string& out);
  void PaintRow(int row, std::string& out);
  // Paints the changed cells of columns from..to of a row.
  void PaintSpan(int row, int from, int to, Pen& pen, std::string& out);
  // Clears the row from the column to its end, as its cells are all to be blank.
  void ClearRowEnd(int row, int column, Pen& pen, std::string& out);
  // Takes the cursor to the cell: moves it, or writes again the cells on the
  // way where that is cheaper.
  void Reach(int row, int column, Pen& pen, std::string& out);
  // Writes changed cells from the column on, repeating a character where that
  // is cheaper; returns the column after the last one written.
  int WriteRun(int row, int column, int to, Pen& pen, std::string& out);
  void WriteCell(int row, int column, Pen& pen, std::string& out);
  // Appends the cell's bytes; returns how it then looks on the terminal.
  [[nodiscard]] Look DrawCell(int row, int column, Pen& pen, std::string& out) const;
  // The bytes that repeat the character just written until it has been
  // written `count` times; none where the terminal cannot repeat this way.
  [[nodiscard]] std::optional<std::string> RepeatTail(int count) const;

  [[nodiscard]] std::size_t IndexOf(int row, int column) const;
  [[nodiscard]] bool Changed(int row, int column) const;
  [[nodiscard]] int LastColumnToWrite(int row) const;
  // The first column of the row's end that a clear to the end of the row can
  // draw; none when the last cell cannot be drawn so.
  [[nodiscard]] std::optional<int> ClearableEnd(int row) const;
  [[nodiscard]] Look Cleared(const Pen& pen) const;

  const TerminalCapabilities capabilities_;
  const CellLooks looks_;
  const CursorMoves moves_;
  const RenditionChanges changes_;

  int rows_ = 0;
  int columns_ = 0;
  bool known_ = false;
  std::vector<Look> shown_;   // what the terminal shows, row after row
  std::vector<Look> wanted_;  // what this frame is to show
  Pen pen_;
  std::optional<bool> cursorVisible_;
};

}  // namespace basket
