#pragma once
// Three versions of a store's list merged as git's merge driver merges a
// file: each side aligned with the base as a three-way text merge aligns
// lines (store_merge_alignment.h), then the program's own merge of the two
// sides' changes (store_merge.h), "ours" standing where the program stands
// for the user's list and "theirs" for another program's file. Nothing is
// asked: where both sides changed an item differently ours is kept, and
// where the two together would pass MaxItems, ours is kept whole with as
// many of the items theirs added as fit. Each conflict is returned, for the
// user to settle afterwards.

#include <vector>

#include "items/item_rec.h"
#include "items/store_merge.h"
#include "items/store_merge_alignment.h"

namespace basket::basketlist {

struct ThreeWayMerge {
  // The merged list, each item of the base with its place there as Origin
  // (0 for an item one side added).
  std::vector<ItemRec> items;
  // Each item conflict, settled by keeping ours.
  std::vector<StoreConflict> conflicts;
  // The two sides as aligned, for which side's reading of a conflict was
  // unclear.
  AlignedSide ours;
  AlignedSide theirs;
  // The items theirs added that were left out to keep within MaxItems, and
  // how many items the two together would have held.
  std::vector<ItemRec> leftOut;
  int total = 0;
};

[[nodiscard]] ThreeWayMerge MergeThreeWays(const std::vector<ItemRec>& base, const std::vector<ItemRec>& ours,
                                           const std::vector<ItemRec>& theirs);

}  // namespace basket::basketlist
