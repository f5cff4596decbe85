#pragma once
// This run's own changes to a store's list, applied to the list as another
// program has left it in the file meanwhile.
//
// This run's changes are read from its list against the list it loaded: each
// item keeps the position it was loaded at (ItemRec::Origin), so an item that
// kept its position and content is untouched, one whose content differs was
// changed, a position no item holds any more was deleted, and an item of
// Origin 0 was added. An item this run loaded is found again in the file by its
// name (trimmed) and aisle and by which of several such items it was: the
// k-th "Milk 3" loaded is the k-th "Milk 3" in the file, as long as the file
// holds at least as many of them. A changed item found again takes this run's
// content, a deleted one found again goes, and the additions are appended in
// the order they were made. Everything else in the file stays as it is.
//
// What cannot be decided without the user is returned as a conflict, never
// settled silently:
// - an item this run changed that the file no longer holds as loaded (the
//   other program changed or deleted it too);
// - an item this run deleted when the file holds fewer of its name and aisle
//   than were loaded, so that which one is meant cannot be told (when the
//   file holds none, both deleted it and nothing is left to decide);
// - a result of more than MaxItems items.

#include <cstddef>
#include <map>
#include <optional>
#include <vector>

#include "items/item_rec.h"

namespace basket {

struct StoreConflict {
  enum class Kind {
    kChangedHereGoneThere,  // `here` holds this run's version
    kDeletedHereUnclear,
    kOverCapacity,  // `excess` items past MaxItems
  };
  Kind kind;
  int origin = 0;  // the item's position in the list as loaded
  ItemRec loaded{};  // the item as this run loaded it
  ItemRec here{};    // this run's version of it
  int loadedAlike = 0;  // how many items of its name and aisle were loaded,
  int fileAlike = 0;    // and how many the file holds now
  int excess = 0;
};

// The user's word on conflicts, for the save that follows.
struct MergeChoices {
  // By an item conflict's origin: true keeps this run's change (a changed item
  // is added as this run has it, a deleted one takes one of the file's items
  // of its name and aisle with it); false leaves the file's items as they are.
  std::map<int, bool> keepThisRun;
  // The additions past MaxItems are left out, the last made first.
  bool dropAdditionsPastCapacity = false;
};

// What this run's changes came to, for the line that tells the user.
struct MergeSummary {
  int added = 0;
  int changed = 0;
  int deleted = 0;
};

struct MergeOutcome {
  std::vector<ItemRec> items;  // the merged list, when there are no conflicts
  std::vector<StoreConflict> conflicts;
  MergeSummary applied;
};

// `loaded`: the list as this run loaded it; `here`: this run's list now, each
// item with its Origin; `file`: the list the file holds now.
[[nodiscard]] MergeOutcome MergeChanges(const std::vector<ItemRec>& loaded, const std::vector<ItemRec>& here,
                                        const std::vector<ItemRec>& file, const MergeChoices& choices);

}  // namespace basket
