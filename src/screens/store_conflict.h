#pragma once
// The screen of a save that met another program's change it cannot merge by
// itself: window 14, " STORE CHANGED ", over the screen that saves, one
// conflict at a time, each with its choices as hot letters. Nothing is
// decided without the user's word, and no lock is held while it waits.
//
//   row 2   "  NAME.DAT was changed by another program meanwhile."
//   rows 4-6 what conflicts: this run's change and what the file holds
//   rows 8-10 the choices, "     (K)eep this run's change" and so on
//   row 11  "  Conflict 1 of 2" and "Your Selection --> ", the cursor after it
//
// An item this run changed that the file no longer holds as loaded: K keeps
// this run's change (the item is added as this run has it), L leaves the file
// as it is. One this run deleted that cannot be told apart in the file: D
// deletes one of its like there as well, L leaves them. A list that would pass
// MaxItems: R replaces the file's list with this run's, D drops this run's
// last additions past it. A file that cannot be loaded any more: R replaces it
// with this run's list, T tries again (once it is mended elsewhere), L leaves
// it and this run's changes unsaved.

#include <optional>

#include "items/save_data_file.h"
#include "items/store_file.h"
#include "screens/app.h"

namespace basket {

// The user's choices for the conflicts, added to those already made; none
// when the user leaves the file and this run's changes unsaved.
[[nodiscard]] std::optional<SaveChoices> AskAboutConflicts(App& app, const StoreFile& store,
                                                           const StoreConflicts& conflicts, SaveChoices choices);

}  // namespace basket
