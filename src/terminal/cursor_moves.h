#pragma once
// The cheapest bytes that move the cursor from one cell to another, among the
// moves the terminal description offers: addressing the cell, the row or the
// column, moving by one or by a count in any direction, going home, and a
// carriage return to the row's start.

#include <optional>
#include <string>

#include "terminal/terminal_capabilities.h"

namespace basket {

// A cell of the terminal, counted from 1.
struct TerminalPosition {
  int row = 1;
  int column = 1;
  friend bool operator==(const TerminalPosition&, const TerminalPosition&) = default;
};

class CursorMoves {
 public:
  explicit CursorMoves(const TerminalCapabilities& capabilities) : capabilities_(capabilities) {}

  // From `from` (none: not known) to `to`. Assumes that a line feed only moves
  // down, as it does with the terminal's output processing off.
  [[nodiscard]] std::string Cheapest(const std::optional<TerminalPosition>& from, TerminalPosition to) const;

 private:
  [[nodiscard]] std::string Absolute(TerminalPosition to) const;
  [[nodiscard]] std::optional<std::string> Vertical(int fromRow, int toRow) const;
  [[nodiscard]] std::optional<std::string> Horizontal(int fromColumn, int toColumn) const;
  // By `count` cells with the one-step and the counted form of a direction.
  [[nodiscard]] static std::optional<std::string> By(int count, const std::string& step, const std::string& counted);

  const TerminalCapabilities& capabilities_;
};

}  // namespace basket
