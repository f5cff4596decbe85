#pragma once
// The listing the user takes to the store: an item list sorted by aisle and
// shown grouped by aisle, page by page on the screen or on the printer, as
// often as the user wants to see it again.

#include "items/item_list.h"
#include "screens/app.h"

namespace basket {

// Sorts items 1..Count by aisle in place, then lists them.
void SortByAisle(App& app, int Count, ItemList& list);

// The viewer question, the listing and the view-again loop over a sorted list.
void OutputList(App& app, ItemList& list, int Count);

}  // namespace basket
