#pragma once
// Writing an item list to a store's data file, without losing another
// program's change: the save locks the file, compares it with what the
// program last loaded or saved (the StoreFile's baseline) and, where another
// program changed it meanwhile, merges the user's changes with that
// program's (store_merge.h). What needs the user's word stops the save
// before anything is written.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <vector>

#include "files/file_lock.h"
#include "files/file_system.h"
#include "files/safe_replace.h"
#include "items/item_list.h"
#include "items/load_refusal.h"
#include "items/store_file.h"
#include "items/store_merge.h"

namespace basket {

// The save needs the user's word: the user's changes and another program's
// conflict, or the file they changed cannot be loaded. Nothing was written,
// and no lock is held any more.
class StoreConflicts : public std::runtime_error {
 public:
  explicit StoreConflicts(std::vector<StoreConflict> conflicts)
      : std::runtime_error("the store was changed elsewhere"), conflicts_(std::move(conflicts)) {}
  explicit StoreConflicts(LoadRefusal unloadable)
      : std::runtime_error("the store was changed elsewhere"), unloadable_(unloadable) {}

  [[nodiscard]] const std::vector<StoreConflict>& Conflicts() const { return conflicts_; }
  // Set when the file another program left cannot be merged into at all: it
  // cannot be loaded as the store-name prompt loads a file, or is gone.
  // Conflicts() is then empty.
  [[nodiscard]] const std::optional<LoadRefusal>& Unloadable() const { return unloadable_; }

 private:
  std::vector<StoreConflict> conflicts_;
  std::optional<LoadRefusal> unloadable_;
};

// A new list's file holds something other than what the user agreed to
// replace (or there is one where there was none). Nothing was written.
class ReplacementNotAgreed : public std::runtime_error {
 public:
  explicit ReplacementNotAgreed(std::optional<FileContent> now)
      : std::runtime_error("the store's file is not the one agreed to be replaced"), now_(std::move(now)) {}
  // What the file holds now, for the user to agree to replace.
  [[nodiscard]] const std::optional<FileContent>& Now() const { return now_; }

 private:
  std::optional<FileContent> now_;
};

// The user's word, for the save that follows a conflict.
struct SaveChoices {
  MergeChoices merge;
  // The user's list replaces the file whatever it holds.
  bool replaceFile = false;
};

struct SaveReport {
  int count = 0;        // the items saved, which the list holds now
  bool merged = false;  // another program had changed the file
  MergeSummary yours;   // the user's changes and what of them was saved, when merged
  // A redo copy that did not fit the file, kept for the user.
  std::optional<std::filesystem::path> keptRedoCopy;
};

// Pads the names of entries 1..count in place, then saves them to the store's
// file, in the data file's exact bytes, as the store's baseline allows. After
// a merge the list holds the merged list (and the report its count); after
// every save the baseline is the bytes written, and each item's Origin its
// position. A save that fails throws ReplaceError at "SaveDataFile" with the
// system's code (101 for a full disk), StoreInUse, StoreConflicts or
// ReplacementNotAgreed, and leaves the old file whole. Count lies within
// 0..MaxItems. `waiting` is told before each wait for another program's
// lock on the file.
SaveReport SaveDataFile(StoreFile& store, ItemList& list, int count, FileSystem& files,
                        const SaveChoices& choices = {}, const LockWaitNotice& waiting = {});

// How many of the changes in entries 1..count of the list (each item with its
// Origin) the store's file does not hold yet, against what the program last
// loaded or saved: 0 after a save. A new list that was never saved is
// unsaved item by item.
[[nodiscard]] int UnsavedChanges(const StoreFile& store, const ItemList& list, int count);

}  // namespace basket
