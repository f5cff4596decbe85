/*
 * Breaks coloured paragraphs into rows before a window opens, then writes them. A paragraph is
 * spread into single cells, so that a word may change colour midway; the cells are grouped into
 * words, the words are packed into rows, and each row is joined into coloured pieces again. Rows
 * gather in order, and their count is known before any is written.
 */
#include "screens/window_text.h"

#include "console/pc_colour.h"

namespace basket {

namespace {

struct Cell {
  char c;
  int colour;
  bool breaks;  // a blank where a row may break
};
using Cells = std::vector<Cell>;

Cells CellsOf(const TextRow& pieces) {
  Cells cells;
  for (const TextPiece& piece : pieces) {
    for (const char c : piece.text) cells.push_back({c, piece.colour, c == ' ' && !piece.unbroken});
  }
  return cells;
}

TextRow PiecesOf(const Cells& cells) {
  TextRow row;
  for (const Cell& cell : cells) {
    // Neighbours of one colour join in one piece, whatever pieces they came from.
    if (row.empty() || row.back().colour != cell.colour) row.push_back({cell.colour, ""});
    row.back().text += cell.c;
  }
  return row;
}

// The paragraph's words, each with the blanks before it.
struct Word {
  Cells blanksBefore;
  Cells letters;
};

std::vector<Word> WordsOf(const Cells& cells) {
  std::vector<Word> words;
  Word word;
  for (const Cell& cell : cells) {
    if (cell.breaks && !word.letters.empty()) {
      words.push_back(std::move(word));
      word = {};
    }
    (cell.breaks ? word.blanksBefore : word.letters).push_back(cell);
  }
  // Blanks after the last word have no letters to precede, so they are dropped.
  if (!word.letters.empty()) words.push_back(std::move(word));
  return words;
}

}  // namespace

std::vector<TextRow> WrapParagraph(const TextRow& paragraph, std::size_t firstWidth, std::size_t width) {
  std::vector<Cells> rows;
  Cells row;
  // The first row's width holds until a row is finished, even in the middle of a cut word.
  const auto room = [&] { return rows.empty() ? firstWidth : width; };
  for (Word& word : WordsOf(CellsOf(paragraph))) {
    if (!row.empty() && row.size() + word.blanksBefore.size() + word.letters.size() <= room()) {
      row.insert(row.end(), word.blanksBefore.begin(), word.blanksBefore.end());
      row.insert(row.end(), word.letters.begin(), word.letters.end());
      continue;
    }
    // The word starts a new row without the blanks before it, which also drops those that open the
    // paragraph. With widths 5 and 4, a first word of 12 letters gives rows of 5 and 4, and the 3
    // left may share their row with the next word.
    if (!row.empty()) rows.push_back(std::move(row));
    row = std::move(word.letters);
    // Only a word longer than a whole row is cut.
    while (row.size() > room()) {
      const auto cut = row.begin() + static_cast<std::ptrdiff_t>(room());
      rows.emplace_back(row.begin(), cut);
      row.erase(row.begin(), cut);
    }
  }
  if (!row.empty()) rows.push_back(std::move(row));
  std::vector<TextRow> wrapped;
  for (const Cells& cells : rows) wrapped.push_back(PiecesOf(cells));
  return wrapped;
}

void WindowText::AddParagraph(const TextRow& paragraph, std::string_view indent, std::string_view hanging) {
  // With 38 columns and indents of 2, each row has 34 for its words. Both indents must be shorter
  // than the room, or the unsigned widths wrap around.
  const std::size_t room = static_cast<std::size_t>(columns_ - 2);
  const std::vector<TextRow> wrapped = WrapParagraph(paragraph, room - indent.size(), room - hanging.size());
  for (std::size_t r = 0; r < wrapped.size(); ++r) {
    TextRow row{{pc::kWhite, std::string(r == 0 ? indent : hanging)}};
    row.insert(row.end(), wrapped[r].begin(), wrapped[r].end());
    rows_.push_back(std::move(row));
  }
}

void WindowText::Write(Console& console) const {
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    console.GoTo(1, static_cast<int>(r) + 2);
    for (const TextPiece& piece : rows_[r]) {
      console.SetColour(piece.colour);
      console.Write(piece.text);
    }
  }
}

}  // namespace basket
