#pragma once
// Items to the bytes of a data file, in the store format (store_format.h):
// the count, the blank line, then an item a line, every line ending in CR LF.

#include <string>

#include "items/item_list.h"

namespace basket {

// Entries 1..count of the list; count lies within 0..MaxItems. Names shorter
// than NameLength are padded in the output, the list itself is not changed.
[[nodiscard]] std::string FormatDataFile(const ItemList& list, int count);

}  // namespace basket
