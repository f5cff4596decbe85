/*
 * Writes text at the cursor in coloured pieces and blanks single rows. No colour is restored
 * afterwards, so WriteChoice ends in white.
 */
#include "screens/coloured_text.h"

#include <string>

#include "console/pc_colour.h"

namespace basket {

void WritePieces(Console& console, std::initializer_list<ColouredPiece> pieces) {
  for (const ColouredPiece& piece : pieces) {
    console.SetColour(piece.colour);
    console.Write(piece.text);
  }
}

void WriteChoice(Console& console, std::string_view prefix, int colour, std::string_view word,
                 std::string_view rest) {
  WritePieces(console, {{pc::kWhite, prefix}, {colour, word}, {pc::kWhite, rest}});
  console.WriteLine();
}

void BlankRow(Console& console, int row) {
  console.GoTo(1, row);
  // A window 80 columns wide gets 79 spaces.
  console.Write(std::string(static_cast<std::size_t>(console.Window().Width() - 1), ' '));
  console.GoTo(1, row);
}

}  // namespace basket
