#pragma once
// The user's changes to a store's list and another program's changes to its
// file, merged item by item into one list.
//
// Each side's changes are read against the list as loaded, the base, by the
// place in it that each of the side's items stands for (ItemRec::Origin): an
// item whose name (trimmed) and aisle are those of its place was kept, one
// whose content differs was changed, a place that no item stands for any
// more was deleted, and an item of Origin 0 was added. The program knows its
// own list's Origins; the file's are found by aligning it with the base
// (store_merge_alignment.h). A merge of three files is the same merge, with
// both sides aligned.
//
// The merged list follows the other side's order:
// - a change or deletion made on one side only is taken, wherever the other
//   side moved its item; the same change made on both sides is taken once;
//   changes to neighbouring items are no conflict;
// - additions are never a conflict: the other side's stand where it put them,
//   the user's follow at the end in the order made, and one made identically
//   on both sides is kept once.
//
// What cannot be decided without the user is returned as a conflict, never
// settled silently:
// - an item both sides changed or deleted, differently;
// - an item one side changed or deleted, of a group of identical items whose
//   alignment on the other side is unclear (which of them it changed or
//   deleted cannot be told);
// - a merged list of more than MaxItems items: which items are left out.
// Keeping the user's version of an item puts it in the item's place (after
// the item before it, where the other side deleted it); keeping the other's
// leaves the other side's list as it is there. Neither adds a second item.

#include <map>
#include <optional>
#include <vector>

#include "items/item_rec.h"
#include "items/store_merge_alignment.h"

namespace basket {

// The items a way past the capacity leaves out, in the merged list's order,
// and how many of them are not the user's additions (the other program's
// additions, or items both had).
struct LeftOutItems {
  std::vector<ItemRec> items;
  int others = 0;
};

struct StoreConflict {
  enum class Kind { kItem, kOverCapacity };
  Kind kind = Kind::kItem;

  // kItem: the item's place in the base, the item as loaded, and each side's
  // version of it (none where that side deleted it; the other's as the
  // alignment reads it).
  int origin = 0;
  ItemRec loaded{};
  std::optional<ItemRec> yours;
  std::optional<ItemRec> others;
  // Where which of several identical items was meant is unclear: how many of
  // them were loaded, and how many of them the side that left it unclear
  // changed or deleted. 0 where it is clear.
  int alike = 0;
  int alikeGone = 0;

  // kOverCapacity: the items the merged list would hold, and what each way
  // leaves out: keeping the user's items leaves out the other program's
  // additions first, keeping the other's leaves out the user's first.
  int total = 0;
  LeftOutItems keepingYours;
  LeftOutItems keepingOthers;
};

// The user's word on conflicts, for the merge that follows.
struct MergeChoices {
  // By an item conflict's origin: true keeps the user's version, false the
  // other program's.
  std::map<int, bool> keepYours;
  enum class PastCapacity { kAsk, kKeepYours, kKeepOthers };
  PastCapacity pastCapacity = PastCapacity::kAsk;
};

// The user's changes, and what of them the merged list holds.
struct MergeSummary {
  int added = 0;
  int changed = 0;
  int deleted = 0;
  int made = 0;     // the user's changes, all of them
  int leftOut = 0;  // items left out to keep within MaxItems

  [[nodiscard]] int Taken() const { return added + changed + deleted; }
};

struct MergeOutcome {
  std::vector<ItemRec> items;  // the merged list, when there are no conflicts
  std::vector<StoreConflict> conflicts;
  MergeSummary yours;
};

// The changes a list with known Origins holds against the base: each added,
// changed and deleted item (made is their sum).
[[nodiscard]] MergeSummary ChangesMade(const std::vector<ItemRec>& base, const std::vector<ItemRec>& list);

// `yours` and `others` each aligned with `base`.
[[nodiscard]] MergeOutcome MergeAligned(const std::vector<ItemRec>& base, const AlignedSide& yours,
                                        const AlignedSide& others, const MergeChoices& choices);

// `loaded`: the list as the program loaded it; `here`: the program's list
// now, each item with its Origin; `file`: the list the file holds now, which
// is aligned with `loaded` here.
[[nodiscard]] MergeOutcome MergeChanges(const std::vector<ItemRec>& loaded, const std::vector<ItemRec>& here,
                                        const std::vector<ItemRec>& file, const MergeChoices& choices);

}  // namespace basket
