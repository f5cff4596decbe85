#pragma once

#include "items/item_list.h"
#include "items/store_file.h"
#include "screens/app.h"

namespace basket {

// Items typed with their aisles in window 9, appended after the list's last
// item in the order typed, until an empty name; then the data file is
// rewritten and MasterCount grows by the number added. A full list ends the
// entry with the full-list message.
void AddItems(App& app, int& MasterCount, StoreFile& store, ItemList& list);

}  // namespace basket
