#pragma once
// A shopping list as people keep it in a notes application or a text file:
// UTF-8, one item a line.

#include <string>
#include <string_view>
#include <vector>

namespace basket::basketlist {

struct ListedItem {
  int line = 0;
  // Blanks around it dropped; a control character stands as the code page's
  // glyph for its code, so that no name can drive a terminal.
  std::u32string name;
};

// The items of the text: lines end in LF, CR LF or CR; blank lines and lines
// starting with "#" are skipped; blanks (spaces and tabs) around a line are
// dropped, and a byte-order mark before the first line. Throws CommandFailure
// for `label`, naming the line, for text that is not UTF-8 and for more items
// than the program's shopping list holds (MaxItems).
[[nodiscard]] std::vector<ListedItem> ReadShoppingList(std::string_view text, const std::string& label);

}  // namespace basket::basketlist
