#pragma once
// The user's work that a save leaves unsaved when it cannot be made now (the
// store stays in use, or the save fails) and the user does not try again.
// The editing menu keeps its changes in memory and counts them
// (unsaved_changes.h), so nothing is lost. A new list and an addition to the
// store's list have nothing else that keeps the items typed: before they are
// dropped the user is asked, and N tries to save them again.

#include "screens/app.h"
#include "screens/store_in_use.h"

namespace basket {

class UnsavedWork {
 public:
  // Changes the screen keeps in memory, unsaved.
  [[nodiscard]] static UnsavedWork KeptInMemory() { return UnsavedWork(0, true); }
  // Items typed that nothing keeps once their save is given up.
  [[nodiscard]] static UnsavedWork TypedItems(int items) { return UnsavedWork(items, false); }

  // Whether giving the save up drops items the user typed.
  [[nodiscard]] bool DropsTyped() const { return typed_ > 0; }

  // What STORE IN USE says of the save and of N.
  [[nodiscard]] InUseWords WhenInUse() const;

  // Asks before the typed items go, in window 18 over the window in use, the
  // cursor hidden: "Not saved yet: the 3 items you typed. N tries again to
  // save them." and "Drop them? [Y/N]". True for Y.
  [[nodiscard]] bool AgreeToDrop(App& app) const;

 private:
  UnsavedWork(int typed, bool kept) : typed_(typed), kept_(kept) {}

  int typed_;
  bool kept_;
};

}  // namespace basket
