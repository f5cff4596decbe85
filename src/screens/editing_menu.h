#pragma once
// The editing menu of a store's list: add items, change an item, delete items,
// or back to the main menu. The store's list stays in MasterList from its load
// until Q; each operation rewrites the data file once, when the user leaves it.
// Changes whose save was left undone stay in MasterList, and the menu says
// how many under its prompt (unsaved_changes.h); Q then asks before it drops
// them, and N shows the menu again.

#include "items/store_file.h"
#include "screens/app.h"

namespace basket {

// Shows the menu once, reads one choice and runs it on MasterList; Q sets
// EditingDone (once the user agrees to drop any unsaved changes) and writes
// nothing.
void EditingMenu(App& app, bool& EditingDone, int& MasterCount, StoreFile& store);

}  // namespace basket
