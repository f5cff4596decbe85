#include "screens/coloured_text.h"

namespace basket {

void WritePieces(Console& console, std::initializer_list<ColouredPiece> pieces) {
  for (const ColouredPiece& piece : pieces) {
    console.SetColour(piece.colour);
    console.Write(piece.text);
  }
}

}  // namespace basket
