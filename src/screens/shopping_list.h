#pragma once

#include <cstdint>

#include "items/item_list.h"
#include "items/store_file.h"
#include "screens/app.h"

namespace basket {

// The shopping list entry and aisle lookup. Not written yet: returns at once,
// showing nothing.
void EnterShoppingList(App& app, std::int16_t& MasterCount, ItemList& MasterList, const StoreFile& FileName);

}  // namespace basket
