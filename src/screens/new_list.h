#pragma once

#include "items/store_file.h"
#include "screens/app.h"

namespace basket {

// The new store's items, typed with their aisles in window 4, then written as
// the store's data file, replacing any file the store had.
void CreateNewList(App& app, const StoreFile& store);

}  // namespace basket
