#pragma once
// Loading a store's data file into the master list.

#include "items/item_list.h"
#include "items/opened_data_file.h"

namespace basket {

// Reads the opened file's items into entries 1.. of the master list and sets
// the master count to the number of items stored. The file is consumed.
// A bad number (count or aisle) throws RuntimeError 106 at "LoadDataFile";
// the file on disk is never touched. Nothing is stored beyond slot MaxItems:
// a count above MaxItems (which the file-name prompt refuses beforehand)
// loads the first MaxItems items, and a count below 0 loads none. A file
// that was too large to be read (which the prompt refuses too) throws
// std::invalid_argument and loads nothing.
void LoadDataFile(OpenedDataFile file, ItemList& masterList, int& masterCount);

}  // namespace basket
