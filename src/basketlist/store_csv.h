#pragma once
// A store as a CSV of item,aisle rows, which a spreadsheet writes and reads.

#include <cstdint>
#include <string>
#include <string_view>

#include "items/item_list.h"

namespace basket::basketlist {

inline constexpr std::string_view kItemColumn = "item";
inline constexpr std::string_view kAisleColumn = "aisle";

// Reads the rows into items 1.. of the list and gives their count. A first
// row whose second field is "aisle" (in any letter case) is a header. A name
// loses its trailing blanks and must then be 1 to NameLength characters of
// the code page that a data file can hold; an aisle is an integer of the
// program's syntax within -32768..32767, blanks around it allowed. Anything
// else, and a row beyond MaxItems, throws CommandFailure for `label` naming
// the line.
[[nodiscard]] std::int16_t ReadStoreCsv(std::string_view text, const std::string& label, ItemList& items);

}  // namespace basket::basketlist
