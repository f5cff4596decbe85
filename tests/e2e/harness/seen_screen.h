#pragma once
// What a user sees of a screen, whichever terminal shows it: each cell's
// character, its colours as PC colours (reverse video applied), bold, blink and
// underline, and the cursor. Two readings of the same program on two terminals
// are compared in this form.
//
// Some of it cannot be seen, and two screens that differ only there look alike:
// the foreground, bold and blink of a blank (except for the cell under a visible
// cursor, whose foreground the cursor takes, as a PC's cursor takes its cell's
// colour), and where a hidden cursor stands.

#include <string>
#include <string_view>
#include <vector>

#include "console/pc_colour.h"
#include "virtual_terminal.h"

namespace basket::e2e {

struct SeenCell {
  std::string text = " ";
  int foreground = pc::kLightGrey;  // PC colour 0..15, or -1 for a colour outside them
  int background = pc::kBlack;
  bool bold = false;
  bool blink = false;
  bool underline = false;
  friend bool operator==(const SeenCell&, const SeenCell&) = default;
};

struct SeenScreen {
  int rows = 0;
  int columns = 0;
  std::vector<SeenCell> cells;  // row after row
  CursorView cursor;
  // Rows and columns count from 1.
  [[nodiscard]] const SeenCell& At(int row, int column) const;
  [[nodiscard]] SeenCell& At(int row, int column);
  // The cell under the cursor.
  [[nodiscard]] const SeenCell& AtCursor() const { return At(cursor.row, cursor.column); }
};

[[nodiscard]] SeenScreen SeenOn(const VirtualTerminal& terminal);
// A reading of tmux (see tmux_capture.h). tmux keeps a colour as it was given
// and leaves it to the terminal it draws on to show bold; here bold with one of
// the eight colours shows in the bright one, as xterm and the libvterm reading
// show it.
[[nodiscard]] SeenScreen SeenOnTmux(const ScreenImage& image);

struct CellDifference {
  int row = 0;
  int column = 0;
};

// The cells of two screens of the same size that look different.
[[nodiscard]] std::vector<CellDifference> CellsThatLookDifferent(const SeenScreen& first, const SeenScreen& second);
// Every cell and the cursor look the same.
[[nodiscard]] bool LookAlike(const SeenScreen& first, const SeenScreen& second);

// "'─' blue on black, bold", for messages.
[[nodiscard]] std::string Describe(const SeenCell& cell);
// Both screens, named, with the cells that look different and the cursors: for
// a test that finds they do not look alike.
[[nodiscard]] std::string DescribeDifferences(std::string_view firstName, const SeenScreen& first,
                                              std::string_view secondName, const SeenScreen& second);

}  // namespace basket::e2e
