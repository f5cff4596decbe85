#pragma once
// The editing menu of a store's list: add items, change an item, delete items,
// or back to the main menu. The store's list stays in MasterList from its load
// until Q; each operation rewrites the data file once, when the user leaves it.

#include "items/store_file.h"
#include "screens/app.h"

namespace basket {

// Shows the menu once, reads one choice and runs it on MasterList; Q sets
// EditingDone and writes nothing.
void EditingMenu(App& app, bool& EditingDone, int& MasterCount, StoreFile& store);

}  // namespace basket
