#pragma once
// What tmux prints of a pane, read back into the harness's picture of a screen:
// `capture-pane -p -e -N` gives each row's characters with the SGR sequences
// that set their colours and attributes, trailing blanks kept (so that the
// colour of a written blank is seen); `display -p` gives the cursor. Each
// character is one cell: the program writes no wide ones.
//
// tmux prints a row only as far as it was written since it was last erased; the
// cells past that end are blanks in the terminal's default colours (an erase in
// a background colour other than the default is not printed at all, a limit of
// capture-pane that the program's black background never meets).

#include <string>
#include <string_view>
#include <vector>

#include "virtual_terminal.h"

namespace basket::e2e {

// The capture of a pane of rows x columns cells. Throws std::runtime_error for
// anything that is not such a capture, such as an attribute this picture has no
// place for (italics, dim, ...), so that nothing the program shows is passed over.
[[nodiscard]] ScreenImage ParseCapture(std::string_view capture, int rows, int columns);

// A line of such a picture, one character to a cell.
[[nodiscard]] std::vector<std::string> CellTextsOf(std::string_view line);

// The cursor from '#{cursor_x} #{cursor_y} #{cursor_flag}' (counting from 0).
[[nodiscard]] CursorView ParseCursor(std::string_view line);

}  // namespace basket::e2e
