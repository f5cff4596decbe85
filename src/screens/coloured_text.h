#pragma once
// A row written in pieces of different text colours, as the menus and
// questions write their hot keys, and a row blanked for what comes next.

#include <initializer_list>
#include <string_view>

#include "console/console.h"

namespace basket {

struct ColouredPiece {
  int colour;
  std::string_view text;
};

// Writes each piece in its colour, at the cursor, without a line end.
void WritePieces(Console& console, std::initializer_list<ColouredPiece> pieces);

// A menu row: the prefix in white, the hot word in its colour, the rest in
// white, then a line end.
void WriteChoice(Console& console, std::string_view prefix, int colour, std::string_view word,
                 std::string_view rest);

// Blanks over the row of the current window in the current colour, short of
// the window's last column (where the cursor would wrap), and the cursor at
// its start.
void BlankRow(Console& console, int row);

}  // namespace basket
