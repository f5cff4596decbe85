#pragma once
// The order in which an item list is listed: by aisle, ascending.

#include "items/item_list.h"

namespace basket {

// Sorts items 1..count in place: a Shell sort with halving gaps that exchanges
// two items only when the first has the strictly greater aisle. Items of equal
// aisle end up in whatever order these steps leave them, which every listing
// of the program shares.
void SortItemsByAisle(ItemList& list, int count);

}  // namespace basket
