#pragma once
// A store as a CSV of item,aisle rows, which a spreadsheet writes and reads,
// in any of the dialects spreadsheets write: cells separated by commas, by
// semicolons (where a comma is the decimal mark) or by tabs.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "items/item_list.h"

namespace basket::basketlist {

// The separator of a store's CSV, judged by its first rows: of ",", ";" and
// tab, the one under which most of them read as an item and an aisle (or as
// the header); ";" before tab before "," when as many read under each, and
// "," when none reads under any.
[[nodiscard]] char DetectStoreCsvSeparator(std::string_view text);

// Reads the rows into items 1.. of the list and gives their count, with the
// separator given or else the one detected. Rows whose cells are all empty
// (or blank) are passed over, and so are empty cells after the second. The
// first row read is a header when its second cell is "aisle" (in any letter
// case). A cell that GuardedCell marked as text loses its apostrophe. A name
// loses its trailing blanks and must then be 1 to NameLength characters of
// the code page that a data file can hold; an aisle is what ReadAisle takes,
// the decimal mark being a point, or a comma too where commas do not
// separate the cells. Anything else, and a row beyond MaxItems, throws
// CommandFailure for `label` naming the line.
[[nodiscard]] int ReadStoreCsv(std::string_view text, const std::string& label, ItemList& items,
                               std::optional<char> separator = std::nullopt);

// The store's items 1..count as such a CSV: the header, then a row an item
// in the list's order, names in UTF-8 and guarded against formulas.
void WriteStoreCsv(const ItemList& items, int count, char separator, std::ostream& out);

}  // namespace basket::basketlist
