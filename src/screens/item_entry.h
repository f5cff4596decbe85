#pragma once
// Typing items with their aisles, one after another, into a list: the new-list
// screen starts an empty list this way, the editing menu adds to a store's.

#include "console/console.h"
#include "items/item_list.h"

namespace basket {

// Reads items in the current window and stores each, padded, after entries
// 1..count of the list, until an empty name. A list that is full ends the entry
// with the full-list message instead. Returns how many items were stored.
[[nodiscard]] int EnterItems(Console& console, ItemList& list, int count);

}  // namespace basket
