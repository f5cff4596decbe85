#pragma once
// Reading the screen memory back in tests: rows as text, rectangles as lines,
// and cell attributes, so an expected screen can be written in the test itself.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen_memory.h"

namespace basket::testing {

// The characters of one row (columns first..last), as the CP437 bytes they are.
[[nodiscard]] std::string RowText(const ScreenMemory& screen, int row, int first = 1,
                                  int last = ScreenMemory::kColumns);
// The same with trailing blanks removed.
[[nodiscard]] std::string TrimmedRow(const ScreenMemory& screen, int row, int first = 1,
                                     int last = ScreenMemory::kColumns);
// Rows y1..y2 of columns x1..x2, trailing blanks removed from each.
[[nodiscard]] std::vector<std::string> Rectangle(const ScreenMemory& screen, int x1, int y1, int x2, int y2);
// Whether one of the rows holds the text.
[[nodiscard]] bool Shows(const ScreenMemory& screen, std::string_view text);
[[nodiscard]] std::uint8_t AttrAt(const ScreenMemory& screen, int column, int row);
// Foreground colour (0-15) of a cell.
[[nodiscard]] int ColourAt(const ScreenMemory& screen, int column, int row);

}  // namespace basket::testing
