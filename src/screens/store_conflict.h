#pragma once
// The screen of a save that met another program's change it cannot merge by
// itself: window 14, " STORE CHANGED ", over the screen that saves, one
// matter at a time, each page as high as its text and wrapped inside the
// window: "  NAME was changed by another program meanwhile.", what happened,
// the choices as hot letters, and "  Conflict 1 of 2" with "Your Selection
// --> " in column 33, the cursor after it. Nothing is decided without the
// user's word, and no lock is held while it waits.
//
// - An item both changed or deleted: the item as it was loaded, as the user
//   has it and as the other program left it ("You changed Milk, aisle 3, to
//   Milk B, aisle 4. Meanwhile it was changed elsewhere to Milk A, aisle
//   3."). Y keeps the user's version in its place, O the other's; where that
//   version is a deletion, its letter is D.
// - A list past MaxItems: how many items each way leaves out, with the first
//   names ("Apricots, Basil and 12 more"). Y keeps the user's items, O the
//   other's; a way that leaves out items of the other's version asks once
//   more, "Leave them out? [Y/N]", where N keeps them and asks again.
// - A file that cannot be loaded any more: R replaces it with the user's
//   list, T tries again (once it is mended elsewhere), L leaves it and the
//   user's changes unsaved.

#include <optional>

#include "items/save_data_file.h"
#include "items/store_file.h"
#include "screens/app.h"

namespace basket {

// The user's choices for the conflicts, added to those already made; none
// when the user leaves the file and the changes unsaved.
[[nodiscard]] std::optional<SaveChoices> AskAboutConflicts(App& app, const StoreFile& store,
                                                           const StoreConflicts& conflicts, SaveChoices choices);

}  // namespace basket
