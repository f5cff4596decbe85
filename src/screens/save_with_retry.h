#pragma once
// The one way a screen saves a list to its store's file: a save that fails
// says why and lets the user try again, so nothing typed is thrown away unless
// the user gives up.

#include "items/item_list.h"
#include "items/store_file.h"
#include "screens/app.h"

namespace basket {

// Saves entries 1..count of the list (SaveDataFile pads their names). When the
// save fails, the current window is cleared and shows, from its middle row,
// "    Save error N" and the system's reason in brackets in light red, then
// "    Not saved. Try again? [Y/N]". Y saves again (the user may have freed
// space or mended a permission meanwhile); N ends the program with the
// save's run-time error, as a failed save did before there was a question.
// After a question, the window is left cleared in its own colour, the cursor
// where it was: every screen closes or clears the window after its save.
void SaveWithRetry(App& app, const StoreFile& store, ItemList& list, int count);

}  // namespace basket
