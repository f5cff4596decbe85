/*
 * Fills the text screen with light grey blanks and checks each single-cell read or write against
 * its edges before touching the bytes.
 */
#include "console/screen_memory.h"

namespace basket {

ScreenMemory::ScreenMemory() {
  for (std::size_t i = 0; i < kBytes; i += 2) {
    bytes_[i] = ' ';
    bytes_[i + 1] = kLightGreyOnBlack;
  }
}

Cell ScreenMemory::At(int column, int row) const {
  if (!Holds(column, row)) return Cell{};
  // Column 3, row 2 gives 160 + 4 = 164 for the character, 165 for the attribute.
  const std::size_t offset = OffsetOf(column, row);
  return Cell{bytes_[offset], bytes_[offset + 1]};
}

void ScreenMemory::Put(int column, int row, Cell cell) {
  if (!Holds(column, row)) return;
  const std::size_t offset = OffsetOf(column, row);
  bytes_[offset] = cell.character;
  bytes_[offset + 1] = cell.attribute;
}

}  // namespace basket
