#pragma once
// The two forms of an item name: padded with blanks to NameLength characters
// (the data file's field, and every name after a save), or trimmed of trailing
// blanks (as typed, compared and listed). Both convert in place.

#include <string_view>

#include "items/item_list.h"
#include "items/item_rec.h"

namespace basket {

// The name less its trailing blanks, without changing it.
[[nodiscard]] std::string_view WithoutTrailingBlanks(std::string_view name);

// Removes trailing blanks; leading and inner blanks stay.
void TrimName(ItemName& name);

// Appends blanks until the name has NameLength characters.
void PadName(ItemName& name);

// Trims the names of entries 1..count, as a screen does before it compares or
// lists them.
void TrimNames(ItemList& list, int count);

}  // namespace basket
