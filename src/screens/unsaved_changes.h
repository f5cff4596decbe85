#pragma once
// The user's changes that the store's file does not hold yet: where a save
// was left undone (the user left the file as another program made it, say),
// they stay in memory, and the next save takes them along. The editing menu
// says how many there are under its choices, and leaving it with any asks
// before they go. How many there are: UnsavedChanges (save_data_file.h).

#include "console/console.h"

namespace basket {

// "       2 changes not saved" in light red on the given row of the current
// window; the cursor goes back where it was.
void NoteUnsavedChanges(Console& console, int row, int unsaved);

// On the given row: "       Drop 2 changes? [Y/N]". True for Y.
[[nodiscard]] bool AgreeToDropUnsaved(Console& console, int row, int unsaved);

}  // namespace basket
