#pragma once
// What basketlist merge says on standard error about what it settled alone:
// each item conflict, with the item as it was, ours and theirs, and the
// basketlist line that takes theirs; and the items theirs added that were
// left out to keep within MaxItems, each by name.

#include <optional>
#include <ostream>
#include <string>

#include "basketlist/stores/three_way_merge.h"

namespace basket::basketlist {

struct MergedStore {
  std::string shown;  // the store as messages name it
  // The store as an operand of the lines to run from the top of the work
  // tree; none where its name cannot be typed (a control character in it).
  std::optional<std::string> operand;
};

void ReportConflicts(const ThreeWayMerge& merge, const MergedStore& store, std::ostream& err);

void ReportLeftOut(const ThreeWayMerge& merge, const MergedStore& store, std::ostream& err);

}  // namespace basket::basketlist
