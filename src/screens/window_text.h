#pragma once
// Text laid out in a window's rows before the window opens, so that the
// window can be made as high as its text: paragraphs of coloured pieces
// broken into rows at blanks, never in a word (a word longer than a row is
// cut), blank rows between them, and rows of their own.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"

namespace basket {

struct TextPiece {
  int colour;
  std::string text;
  // A name or a number with its word: no row breaks at the blanks inside.
  bool unbroken = false;
};

// Pieces of one row, or of one paragraph before it is broken into rows.
using TextRow = std::vector<TextPiece>;

// The paragraph in rows, the first of at most `firstWidth` columns, the
// others of at most `width`, broken at the blanks of pieces that are not
// unbroken. The blanks where a row breaks are dropped.
[[nodiscard]] std::vector<TextRow> WrapParagraph(const TextRow& paragraph, std::size_t firstWidth,
                                                 std::size_t width);

class WindowText {
 public:
  // For a text region `columns` wide: rows are filled to two columns short of
  // it, so that no row reaches the edge (where the cursor would wrap).
  explicit WindowText(int columns) : columns_(columns) {}

  // The paragraph after `indent`, its further rows after `hanging`.
  void AddParagraph(const TextRow& paragraph, std::string_view indent = "  ", std::string_view hanging = "  ");
  void AddRow(TextRow row) { rows_.push_back(std::move(row)); }
  void AddBlank() { rows_.emplace_back(); }

  [[nodiscard]] int Rows() const { return static_cast<int>(rows_.size()); }

  // Each row from the second of the current window (a pop-up keeps a blank
  // row above its text and one below); the cursor is left at the end of the
  // last row.
  void Write(Console& console) const;

 private:
  int columns_;
  std::vector<TextRow> rows_;
};

}  // namespace basket
