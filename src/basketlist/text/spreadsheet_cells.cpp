/*
 * Adds and takes off the apostrophe that keeps a cell from being a formula, both by one test that
 * differs in how many apostrophes it requires.
 */
#include "basketlist/text/spreadsheet_cells.h"

#include <algorithm>

namespace basket::basketlist {

namespace {

constexpr char kApostrophe = '\'';
constexpr std::string_view kFormulaStarts = "=+-@";

// Whether the text is `leastApostrophes` or more apostrophes and then a
// formula character.
bool StartsFormula(std::string_view text, std::size_t leastApostrophes) {
  // For an empty text or one of apostrophes alone the search gives npos; min makes that the size,
  // and the bounds test below then answers false.
  const std::size_t apostrophes = std::min(text.find_first_not_of(kApostrophe), text.size());
  return apostrophes >= leastApostrophes && apostrophes < text.size() &&
         kFormulaStarts.find(text[apostrophes]) != std::string_view::npos;
}

}  // namespace

std::string GuardedCell(std::string_view text) {
  std::string cell;
  if (StartsFormula(text, 0)) cell.push_back(kApostrophe);
  cell.append(text);
  return cell;
}

std::string_view UnguardedCell(std::string_view cell) {
  return StartsFormula(cell, 1) ? cell.substr(1) : cell;
}

}  // namespace basket::basketlist
