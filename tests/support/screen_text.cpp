/*
 * Turns screen cells into strings and attributes, with every row reader built on RowText.
 */
#include "support/screen_text.h"

namespace basket::testing {

std::string RowText(const ScreenMemory& screen, int row, int first, int last) {
  std::string text;
  // Both ends are included, so columns 3 to 5 give three characters.
  for (int column = first; column <= last; ++column) {
    text += static_cast<char>(screen.At(column, row).character);
  }
  return text;
}

std::string TrimmedRow(const ScreenMemory& screen, int row, int first, int last) {
  std::string text = RowText(screen, row, first, last);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::vector<std::string> Rectangle(const ScreenMemory& screen, int x1, int y1, int x2, int y2) {
  std::vector<std::string> lines;
  // A blank row stays as an empty string, so lines[i] is row y1 + i.
  for (int row = y1; row <= y2; ++row) lines.push_back(TrimmedRow(screen, row, x1, x2));
  return lines;
}

bool Shows(const ScreenMemory& screen, std::string_view text) {
  for (int row = 1; row <= ScreenMemory::kRows; ++row) {
    // Text that runs on into the next row is not found.
    if (RowText(screen, row).find(text) != std::string::npos) return true;
  }
  return false;
}

std::uint8_t AttrAt(const ScreenMemory& screen, int column, int row) {
  return screen.At(column, row).attribute;
}

// The low four bits: attribute 0x1E gives 14.
int ColourAt(const ScreenMemory& screen, int column, int row) { return AttrAt(screen, column, row) & 0x0F; }

}  // namespace basket::testing
