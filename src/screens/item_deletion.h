#pragma once

#include "items/item_list.h"
#include "items/store_file.h"
#include "screens/app.h"

namespace basket {

// Items found in window 13 by their exact names and removed, the items after
// each moving up one place, until an empty name; MasterCount shrinks by one
// per item removed. Then the data file is rewritten.
void DeleteItem(App& app, int& MasterCount, StoreFile& store, ItemList& list);

}  // namespace basket
