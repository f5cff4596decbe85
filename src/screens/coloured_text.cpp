#include "screens/coloured_text.h"

#include "screens/window_layout.h"

namespace basket {

void WritePieces(Console& console, std::initializer_list<ColouredPiece> pieces) {
  for (const ColouredPiece& piece : pieces) {
    console.SetColour(piece.colour);
    console.Write(piece.text);
  }
}

void WriteChoice(Console& console, std::string_view prefix, int colour, std::string_view word,
                 std::string_view rest) {
  WritePieces(console, {{kWhite, prefix}, {colour, word}, {kWhite, rest}});
  console.WriteLine();
}

}  // namespace basket
