#include "basketlist/stores/three_way_merge.h"

#include <utility>

namespace basket::basketlist {

namespace {

// The merge answers its questions one kind at a time: the item conflicts
// stop it before it composes the list, the capacity after.
void KeepOursAt(const MergeOutcome& asked, ThreeWayMerge& merge, MergeChoices& choices) {
  for (const StoreConflict& conflict : asked.conflicts) {
    if (conflict.kind == StoreConflict::Kind::kItem) {
      merge.conflicts.push_back(conflict);
      choices.keepYours[conflict.origin] = true;
    } else {
      merge.leftOut = conflict.keepingYours.items;
      merge.total = conflict.total;
      choices.pastCapacity = MergeChoices::PastCapacity::kKeepYours;
    }
  }
}

}  // namespace

ThreeWayMerge MergeThreeWays(const std::vector<ItemRec>& base, const std::vector<ItemRec>& ours,
                             const std::vector<ItemRec>& theirs) {
  ThreeWayMerge merge;
  merge.ours = AlignWithBase(base, ours);
  // Where theirs reads unclearly, the reading that keeps what ours changed,
  // as the program's own saves read another program's file.
  merge.theirs = AlignWithBase(base, theirs, TouchedPlaces(base, merge.ours.items));
  MergeChoices choices;
  MergeOutcome outcome = MergeAligned(base, merge.ours, merge.theirs, choices);
  while (!outcome.conflicts.empty()) {
    KeepOursAt(outcome, merge, choices);
    outcome = MergeAligned(base, merge.ours, merge.theirs, choices);
  }
  merge.items = std::move(outcome.items);
  return merge;
}

}  // namespace basket::basketlist
