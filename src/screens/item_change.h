#pragma once

#include "items/item_list.h"
#include "items/store_file.h"
#include "screens/app.h"

namespace basket {

// Items found in window 12 by their exact names and given a new name and
// aisle, until an empty name; each keeps its place in the list. Then the data
// file is rewritten.
void ChangeItem(App& app, int& MasterCount, StoreFile& store, ItemList& list);

}  // namespace basket
