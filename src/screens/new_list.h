#pragma once

#include "items/store_file.h"
#include "screens/app.h"

namespace basket {

// The new store's items, typed with their aisles in window 4, then written as
// the store's data file, replacing the file the user agreed to replace at the
// prompt (the store's baseline); a file that changed since is asked about
// again.
void CreateNewList(App& app, StoreFile& store);

}  // namespace basket
