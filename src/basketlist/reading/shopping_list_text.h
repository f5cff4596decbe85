#pragma once
// A shopping list as people keep it in a notes application, a chat or a
// text file: UTF-8, one item a line, with or without list marks and
// quantities.

#include <string>
#include <string_view>
#include <vector>

#include "basketlist/reading/list_line_readings.h"

namespace basket::basketlist {

struct ListedItem {
  int line = 0;
  // Never empty. Each name has its control characters as the code page's
  // glyphs for their codes, so that no name can drive a terminal.
  LineReadings readings;
};

// Whether a line whose check box is ticked ("- [x] Milk": in the basket
// already) is an item to list.
enum class TickedLines { kLeftOut, kListed };

struct ListedItems {
  std::vector<ListedItem> items;
  int ticked = 0;  // how many ticked lines were left out
};

// The items of the text: lines end in LF, CR LF or CR; blanks (spaces and
// tabs) around a line are dropped, and a byte-order mark before the first
// line. Passed over: blank lines, lines starting with "#" (which also takes
// the headings of a Markdown listing), lines of list marks alone (an empty
// check list item), the line "No items." that a listing of nothing is, and,
// unless listed, ticked lines. Throws CommandFailure for `label`, naming the
// line, for text that is not UTF-8 and for more items than the program's
// shopping list holds (MaxItems).
[[nodiscard]] ListedItems ReadShoppingList(std::string_view text, const std::string& label,
                                            TickedLines ticked = TickedLines::kLeftOut);

}  // namespace basket::basketlist
