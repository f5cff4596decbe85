#pragma once
// Items to the bytes of a data file: the count, CR LF, a single blank, CR LF,
// then one line per item, the name padded to NameLength characters directly
// followed by the aisle in decimal, CR LF. Nothing follows the last item.

#include <string>

#include "items/item_list.h"

namespace basket {

// Entries 1..count of the list; count lies within 0..MaxItems. Names shorter
// than NameLength are padded in the output, the list itself is not changed.
[[nodiscard]] std::string FormatDataFile(const ItemList& list, int count);

}  // namespace basket
