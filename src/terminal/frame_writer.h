#pragma once
// Composes the bytes of one frame: what makes the terminal show the screen
// memory and the cursor, given what it shows now. It keeps the picture the
// terminal shows, compares the screen memory with it, and sends only the cells
// that look different, with the cheapest cursor move to each, the shortest
// change of rendition from the one the terminal has, and an erase to the end
// of a row where that is shorter. Where most of the screen changes, clearing
// it first and drawing what is not blank may be shorter still: the frame is
// composed both ways and the shorter sent. The caller writes the frame whole.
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
#include "terminal/frame_composer.h"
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
  void TakeWanted(const ScreenMemory& screen);
  // The bytes of the frame's glyphs other than blanks.
  [[nodiscard]] std::size_t GlyphBytes() const;
  // The rendition of the blanks most of the frame is to show.
  [[nodiscard]] Rendition CommonestBlank() const;
  void SetCursorVisible(bool visible, std::string& out);

  const TerminalCapabilities capabilities_;
  const CellLooks looks_;
  const CursorMoves moves_;
  const RenditionChanges changes_;
  const DrawingTools tools_;

  bool known_ = false;
  TerminalPicture shown_;     // what the terminal shows
  std::vector<Look> wanted_;  // what this frame is to show, row after row
  std::optional<bool> cursorVisible_;
};

}  // namespace basket
