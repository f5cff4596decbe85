#pragma once
// Writing an item list to a store's data file.

#include "files/file_system.h"
#include "items/item_list.h"
#include "items/store_file.h"

namespace basket {

// Pads the names of entries 1..count in place, then replaces the store's file
// with them, in the data file's exact bytes. The replacement is safe: a save
// that fails throws RuntimeError at "SaveDataFile" with the system's code
// (101 for a full disk) and leaves the old file whole. Count lies within
// 0..MaxItems.
void SaveDataFile(const StoreFile& store, ItemList& list, int count, FileSystem& files);

}  // namespace basket
