#pragma once
// The one way a screen saves a list to its store's file: a save that fails
// says why and lets the user try again, a store that another program holds
// locked is asked about, and a change another program made meanwhile is
// merged with the user's or, where that needs the user's word, shown to the
// user to choose; so nothing typed is thrown away unless the user gives up,
// and nothing another program wrote is written over unasked.

#include "items/item_list.h"
#include "items/store_file.h"
#include "screens/app.h"
#include "screens/unsaved_work.h"

namespace basket {

struct SaveOutcome {
  // The items the list holds now: after a merge, the merged list's.
  int count = 0;
  // False when the user's changes were not saved: the user chose to leave
  // the file as it is, or not to try again (the list in memory keeps them).
  bool saved = true;
  // The user agreed to drop the items typed (UnsavedWork::TypedItems): they
  // are not saved, and the screen lets them go.
  bool dropped = false;
};

// Saves entries 1..count of the list (SaveDataFile pads their names), then
// the list holds what was saved. `work` says what becomes of the user's work
// when the save is not made.
//
// While the save waits for another program's lock, a row says so
// (waiting_line.h). When the lock stays taken, STORE IN USE asks (window 16,
// store_in_use.h): Y waits again; N leaves changes kept in memory unsaved,
// and asks before typed items are dropped (window 18, unsaved_work.h), where
// N waits again and Y drops them. Nothing here ends the program.
//
// When the save fails, the current window is cleared and shows, from its
// middle row, "    Save error N" and the system's reason in brackets in light
// red, then "    Not saved. Try again? [Y/N]". Y saves again (the user may have
// freed space or mended a permission meanwhile). N leaves changes kept in
// memory unsaved; where it would drop typed items, it asks first as above,
// and only Y to that ends the program with the save's run-time error, as a
// failed save did before there was a question: the program has nowhere to
// keep them. Once such a question is answered, the window is cleared in its
// own colour, the cursor where it was (every screen closes or clears the
// window after its save), so that no question answered stays on the screen
// while the save goes on.
//
// The other questions and notices are pop-ups that put the screen back: the
// conflicts of a merge (window 14, store_conflict.h), a new list's file that
// changed after the user agreed to replace it (the question "    The DataFile
// exists. Replace it? [Y/N]" again, on the middle row of the current window;
// N leaves it unsaved), and after the save that the store had been changed
// elsewhere (window 14) or that a redo copy was kept aside (window 15).
SaveOutcome SaveWithRetry(App& app, StoreFile& store, ItemList& list, int count, const UnsavedWork& work);

// Create a New List's question before it replaces a store's file, on the row
// where the cursor is.
[[nodiscard]] bool ConfirmReplacing(Console& console);

}  // namespace basket
