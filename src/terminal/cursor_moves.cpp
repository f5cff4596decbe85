/*
 * Builds the possible ways to a cell as strings and keeps the shortest. Direct addressing and home
 * compete with a vertical part followed by a horizontal one, each already the shortest of its own
 * kind. An empty capability counts as not offered. In the parts, nullopt means there is no way,
 * while an empty string means no move is needed.
 */
#include "terminal/cursor_moves.h"

namespace basket {

namespace {

// A move by one step repeated is only worth trying for a few steps.
constexpr int kMostStepsTried = 8;

// On a tie the earlier candidate stays.
void KeepShorter(std::optional<std::string>& best, std::optional<std::string> candidate) {
  if (candidate && (!best || candidate->size() < best->size())) best = std::move(candidate);
}

}  // namespace

std::string CursorMoves::Cheapest(const std::optional<TerminalPosition>& from, TerminalPosition to) const {
  if (from == to) return {};
  std::optional<std::string> best;
  if (!capabilities_.cursorAddress.empty()) best = Absolute(to);
  if (to == TerminalPosition{} && !capabilities_.cursorHome.empty()) KeepShorter(best, capabilities_.cursorHome);
  // Relative moves need a known start; without one only addressing and home remain.
  if (from) {
    const std::optional<std::string> vertical = Vertical(from->row, to.row);
    const std::optional<std::string> horizontal = Horizontal(from->column, to.column);
    if (vertical && horizontal) KeepShorter(best, *vertical + *horizontal);
  }
  // Also empty when no way was found.
  return best.value_or(std::string());
}

std::string CursorMoves::Absolute(TerminalPosition to) const {
  // Positions count from 1 but the parameters from 0, so row 5, column 10 is expanded with 4 and
  // 9.
  return Expand(capabilities_.cursorAddress, to.row - 1, to.column - 1);
}

std::optional<std::string> CursorMoves::Vertical(int fromRow, int toRow) const {
  if (fromRow == toRow) return std::string();
  std::optional<std::string> best;
  if (!capabilities_.rowAddress.empty()) best = Expand(capabilities_.rowAddress, toRow - 1);
  if (toRow > fromRow) {
    KeepShorter(best, By(toRow - fromRow, capabilities_.cursorDown, capabilities_.cursorDownBy));
  } else {
    KeepShorter(best, By(fromRow - toRow, capabilities_.cursorUp, capabilities_.cursorUpBy));
  }
  return best;
}

std::optional<std::string> CursorMoves::Horizontal(int fromColumn, int toColumn) const {
  if (fromColumn == toColumn) return std::string();
  std::optional<std::string> best;
  if (!capabilities_.columnAddress.empty()) best = Expand(capabilities_.columnAddress, toColumn - 1);
  if (toColumn > fromColumn) {
    KeepShorter(best, By(toColumn - fromColumn, capabilities_.cursorRight, capabilities_.cursorRightBy));
  } else {
    KeepShorter(best, By(fromColumn - toColumn, capabilities_.cursorLeft, capabilities_.cursorLeftBy));
  }
  // A return makes the start column irrelevant: from 40 to 3 it costs the return plus two columns
  // right, against 37 left.
  if (!capabilities_.carriageReturn.empty()) {
    if (toColumn == 1) {
      KeepShorter(best, capabilities_.carriageReturn);
    } else if (const auto right = By(toColumn - 1, capabilities_.cursorRight, capabilities_.cursorRightBy)) {
      KeepShorter(best, capabilities_.carriageReturn + *right);
    }
  }
  return best;
}

std::optional<std::string> CursorMoves::By(int count, const std::string& step, const std::string& counted) {
  std::optional<std::string> best;
  if (!counted.empty()) best = Expand(counted, count);
  // Longer distances depend on the counted form; without it the result is nullopt. The callers
  // have dealt with equal positions, so count is at least 1.
  if (!step.empty() && count <= kMostStepsTried) {
    std::string steps;
    for (int i = 0; i < count; ++i) steps += step;
    KeepShorter(best, std::move(steps));
  }
  return best;
}

}  // namespace basket
