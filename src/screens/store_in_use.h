#pragma once
// The question a load or a save asks when another program held the store's
// file locked for the whole wait: in a pop-up as wide as the window under it,
// which comes back as it was. No lock is held while it waits.

#include <string>

#include "items/store_file.h"
#include "screens/app.h"

namespace basket {

// What the load or the save leaves undone, in the question's words.
struct InUseWords {
  std::string waits;  // "your changes cannot be saved yet"
  std::string ifNo;   // "N keeps them unsaved for now."
};

// In window 16, its bottom frame on the window in use, the cursor hidden:
// "Sample is in use by another program, so <waits>.", then <ifNo>, then
// "Wait and try again? [Y/N]". True for Y.
[[nodiscard]] bool AskStoreInUse(App& app, const StoreFile& store, const InUseWords& words);

// A load's words: N goes back to the store's name.
[[nodiscard]] InUseWords LoadInUseWords();

}  // namespace basket
