#include "console/screen_memory.h"

namespace basket {

namespace {
bool OnScreen(int column, int row) {
  return column >= 1 && column <= ScreenMemory::kColumns && row >= 1 && row <= ScreenMemory::kRows;
}
}  // namespace

ScreenMemory::ScreenMemory() {
  for (std::size_t i = 0; i < kBytes; i += 2) {
    bytes_[i] = ' ';
    bytes_[i + 1] = kStartAttribute;
  }
}

Cell ScreenMemory::At(int column, int row) const {
  if (!OnScreen(column, row)) return Cell{};
  const std::size_t offset = OffsetOf(column, row);
  return Cell{bytes_[offset], bytes_[offset + 1]};
}

void ScreenMemory::Put(int column, int row, Cell cell) {
  if (!OnScreen(column, row)) return;
  const std::size_t offset = OffsetOf(column, row);
  bytes_[offset] = cell.character;
  bytes_[offset + 1] = cell.attribute;
}

}  // namespace basket
