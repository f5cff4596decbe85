#pragma once
// The text screen: 80 x 25 cells, each a code page 437 character byte followed by
// an attribute byte (bits 0-3 foreground, 4-6 background, 7 blink), row after row
// from the top, 160 bytes a row. It is the one truth about what is on screen: the
// console and the frame layer write here, back ends only show it. It also holds
// the cursor shape register that the display layer sets.

#include <array>
#include <cstddef>
#include <cstdint>

#include "console/pc_colour.h"

namespace basket {

struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = kLightGreyOnBlack;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Cursor shape values as the display's cursor register takes them: start and
// end scan line, with bit 13 switching the cursor off.
inline constexpr std::uint16_t kCursorShapeNormal = 0x0607;
inline constexpr std::uint16_t kCursorShapeHidden = 0x2000;
[[nodiscard]] constexpr bool CursorShapeIsVisible(std::uint16_t shape) { return (shape & 0x2000) == 0; }

class ScreenMemory {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;
  static constexpr std::size_t kRowBytes = kColumns * 2;
  static constexpr std::size_t kBytes = kRowBytes * kRows;
  ScreenMemory();

  // Column and row count from 1.
  [[nodiscard]] static constexpr bool Holds(int column, int row) {
    return column >= 1 && column <= kColumns && row >= 1 && row <= kRows;
  }
  // Outside the screen, At gives a blank and Put does nothing.
  [[nodiscard]] Cell At(int column, int row) const;
  void Put(int column, int row, Cell cell);

  // The raw bytes, for the frame and region layer that addresses cells directly.
  [[nodiscard]] std::uint8_t* Bytes() { return bytes_.data(); }
  [[nodiscard]] const std::uint8_t* Bytes() const { return bytes_.data(); }
  [[nodiscard]] static constexpr std::size_t OffsetOf(int column, int row) {
    return static_cast<std::size_t>(row - 1) * kRowBytes + static_cast<std::size_t>(column - 1) * 2;
  }

  [[nodiscard]] std::uint16_t CursorShape() const { return cursorShape_; }
  void SetCursorShape(std::uint16_t shape) { cursorShape_ = shape; }

 private:
  std::array<std::uint8_t, kBytes> bytes_{};
  std::uint16_t cursorShape_ = kCursorShapeNormal;
};

}  // namespace basket
