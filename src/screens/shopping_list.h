#pragma once
// Processing a shopping list: the user types it, every item takes its aisle
// from the store's list, each item left without an aisle is settled by itself
// (added to the store's list, typed again or ignored), and the list is sorted
// by aisle and listed.

#include "items/item_list.h"
#include "items/store_file.h"
#include "screens/app.h"

namespace basket {

// The whole run on the loaded store: entry in window 5, then, unless the first
// line was empty, the lookup, the questionable items in window 6 and the
// listing of ShoppingList. Every addition rewrites the store's data file at
// once and stays in MasterList.
void EnterShoppingList(App& app, int& MasterCount, ItemList& MasterList, StoreFile& store);

}  // namespace basket
