#pragma once
// A rectangle of cells on the screen, in the coordinates every caller speaks:
// columns and rows counted from 1, both corners inside the rectangle. It is
// checked once, where it is made: one that is inverted or reaches off the
// screen cannot exist, so nothing that takes one (a text window, a saved
// region, a frame) can address a cell outside the screen memory.

#include <optional>
#include <stdexcept>
#include <string>

#include "console/screen_memory.h"

namespace basket {

class ScreenRect {
 public:
  // Throws std::out_of_range unless 1 <= x1 <= x2 <= 80 and 1 <= y1 <= y2 <= 25.
  constexpr ScreenRect(int x1, int y1, int x2, int y2) : x1_(x1), y1_(y1), x2_(x2), y2_(y2) {
    if (!Fits(x1, y1, x2, y2)) {
      throw std::out_of_range("no rectangle from column " + std::to_string(x1) + ", row " + std::to_string(y1) +
                              " to column " + std::to_string(x2) + ", row " + std::to_string(y2));
    }
  }

  // The same rectangle, or none where the constructor would throw: for callers
  // that ignore such a rectangle instead of treating it as a fault.
  [[nodiscard]] static constexpr std::optional<ScreenRect> IfFits(int x1, int y1, int x2, int y2) {
    if (!Fits(x1, y1, x2, y2)) return std::nullopt;
    return ScreenRect(x1, y1, x2, y2);
  }

  [[nodiscard]] static constexpr ScreenRect WholeScreen() {
    return ScreenRect(1, 1, ScreenMemory::kColumns, ScreenMemory::kRows);
  }

  [[nodiscard]] constexpr int X1() const { return x1_; }
  [[nodiscard]] constexpr int Y1() const { return y1_; }
  [[nodiscard]] constexpr int X2() const { return x2_; }
  [[nodiscard]] constexpr int Y2() const { return y2_; }
  [[nodiscard]] constexpr int Width() const { return x2_ - x1_ + 1; }
  [[nodiscard]] constexpr int Height() const { return y2_ - y1_ + 1; }

  // The rectangle less its border; none for one narrower or lower than three
  // cells, which has no inside.
  [[nodiscard]] constexpr std::optional<ScreenRect> Inside() const {
    return IfFits(x1_ + 1, y1_ + 1, x2_ - 1, y2_ - 1);
  }

  friend constexpr bool operator==(const ScreenRect&, const ScreenRect&) = default;

 private:
  [[nodiscard]] static constexpr bool Fits(int x1, int y1, int x2, int y2) {
    return ScreenMemory::Holds(x1, y1) && ScreenMemory::Holds(x2, y2) && x1 <= x2 && y1 <= y2;
  }

  int x1_;
  int y1_;
  int x2_;
  int y2_;
};

}  // namespace basket
