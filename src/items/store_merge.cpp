#include "items/store_merge.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <utility>

namespace basket {

namespace {

// By base index, a side's version of each base item: none where it deleted it.
std::vector<std::optional<ItemRec>> VersionsByPlace(std::size_t places, const AlignedSide& side) {
  std::vector<std::optional<ItemRec>> versions(places);
  for (const ItemRec& item : side.items) {
    if (item.Origin != 0) versions[static_cast<std::size_t>(item.Origin - 1)] = item;
  }
  return versions;
}

bool SameVersion(const std::optional<ItemRec>& one, const std::optional<ItemRec>& other) {
  if (!one || !other) return !one && !other;
  return IsSameItem(*one, *other);
}

bool IsUnclear(const AlignedSide& side, std::size_t i) { return i < side.unclear.size() && side.unclear[i]; }

bool Touched(const ItemRec& loaded, const std::optional<ItemRec>& version) {
  return !version || !IsSameItem(loaded, *version);
}

// One base item as the two sides left it, and what the merge takes for it.
struct Place {
  int origin;
  const ItemRec& loaded;
  std::optional<ItemRec> yours;
  std::optional<ItemRec> others;
  bool yoursTouched;
  bool othersTouched;
  bool unclear;  // on the side that did not touch it

  [[nodiscard]] bool Conflicts() const {
    return unclear || (yoursTouched && othersTouched && !SameVersion(yours, others));
  }
  [[nodiscard]] StoreConflict AsConflict(const std::vector<ItemRec>& base, const AlignedSide& unclearSide) const {
    StoreConflict conflict;
    conflict.origin = origin;
    conflict.loaded = loaded;
    conflict.yours = yours;
    conflict.others = others;
    if (unclear) CountAlike(base, unclearSide, conflict);
    return conflict;
  }

 private:
  // How many items like it were loaded, and how many of them the side whose
  // alignment is unclear did not keep.
  void CountAlike(const std::vector<ItemRec>& base, const AlignedSide& side, StoreConflict& conflict) const {
    for (const ItemRec& item : base) conflict.alike += IsSameItem(item, loaded) ? 1 : 0;
    int kept = 0;
    for (const ItemRec& item : side.items) kept += IsSameItem(item, loaded) ? 1 : 0;
    conflict.alikeGone = conflict.alike - std::min(kept, conflict.alike);
  }
};

// Where an item of the merged list comes from, for what the capacity leaves
// out first; and which of the user's changes it carries, for the summary.
enum class Source { kKept, kOthersAddition, kYoursAddition };
enum class Carries { kNothing, kYourAddition, kYourChange };

struct MergedItem {
  ItemRec item;
  Source source;
  Carries carries;
};

// What the merge takes for each base item: the version, or none, and whether
// it is the user's change.
struct Decision {
  std::optional<ItemRec> version;
  bool yourChange = false;
};

class Merge {
 public:
  Merge(const std::vector<ItemRec>& base, const AlignedSide& yours, const AlignedSide& others,
        const MergeChoices& choices)
      : base_(base), yours_(yours), others_(others), choices_(choices) {}

  MergeOutcome Run() {
    Decide();
    if (!outcome_.conflicts.empty()) return std::move(outcome_);
    Compose();
    KeepWithinCapacity();
    if (!outcome_.conflicts.empty()) return std::move(outcome_);
    for (const MergedItem& entry : merged_) {
      outcome_.items.push_back(entry.item);
      outcome_.yours.added += entry.carries == Carries::kYourAddition ? 1 : 0;
      outcome_.yours.changed += entry.carries == Carries::kYourChange ? 1 : 0;
    }
    outcome_.yours.made = ChangesMade(base_, yours_.items).made;
    return std::move(outcome_);
  }

 private:
  // Each base item's version, from one side, the other, or the user's word.
  void Decide() {
    const std::vector<std::optional<ItemRec>> yours = VersionsByPlace(base_.size(), yours_);
    const std::vector<std::optional<ItemRec>> others = VersionsByPlace(base_.size(), others_);
    decisions_.resize(base_.size());
    for (std::size_t i = 0; i < base_.size(); ++i) {
      const bool yoursTouched = Touched(base_[i], yours[i]);
      const bool othersTouched = Touched(base_[i], others[i]);
      const bool unclearThere = IsUnclear(others_, i) && yoursTouched;
      const bool unclearHere = IsUnclear(yours_, i) && othersTouched;
      const Place place{static_cast<int>(i + 1), base_[i], yours[i], others[i], yoursTouched, othersTouched,
                        unclearThere || unclearHere};
      bool takeYours = yoursTouched;
      if (place.Conflicts()) {
        const auto choice = choices_.keepYours.find(place.origin);
        if (choice == choices_.keepYours.end()) {
          outcome_.conflicts.push_back(place.AsConflict(base_, unclearThere ? others_ : yours_));
          continue;
        }
        takeYours = choice->second;
      }
      decisions_[i] = takeYours ? Decision{yours[i], yoursTouched} : Decision{others[i], false};
      if (decisions_[i].yourChange && !yours[i]) ++outcome_.yours.deleted;
    }
  }

  // The other side's list with the decisions made, the items it deleted but
  // the merge keeps in their places, and the user's additions at the end.
  void Compose() {
    std::vector<std::vector<std::size_t>> keptAfter(others_.items.size() + 1);
    std::vector<int> othersAt(base_.size(), -1);
    for (std::size_t p = 0; p < others_.items.size(); ++p) {
      if (others_.items[p].Origin != 0) othersAt[static_cast<std::size_t>(others_.items[p].Origin - 1)] = static_cast<int>(p);
    }
    int anchor = -1;  // the other side's place of the last base item it holds
    for (std::size_t i = 0; i < base_.size(); ++i) {
      if (othersAt[i] >= 0) {
        anchor = othersAt[i];
      } else if (decisions_[i].version) {
        keptAfter[static_cast<std::size_t>(anchor + 1)].push_back(i);
      }
    }
    AddKept(keptAfter[0]);
    for (std::size_t p = 0; p < others_.items.size(); ++p) {
      const ItemRec& item = others_.items[p];
      if (item.Origin == 0) {
        merged_.push_back({item, Source::kOthersAddition, Carries::kNothing});
      } else {
        AddKept({static_cast<std::size_t>(item.Origin - 1)});
      }
      AddKept(keptAfter[p + 1]);
    }
    AddYourAdditions();
  }

  void AddKept(const std::vector<std::size_t>& places) {
    for (const std::size_t i : places) {
      const Decision& decision = decisions_[i];
      if (!decision.version) continue;
      merged_.push_back({*decision.version, Source::kKept,
                         decision.yourChange ? Carries::kYourChange : Carries::kNothing});
    }
  }

  // An addition the other side made too is the one already there.
  void AddYourAdditions() {
    for (const ItemRec& item : yours_.items) {
      if (item.Origin != 0) continue;
      if (MergedItem* same = UnclaimedOthersAddition(item)) {
        same->source = Source::kKept;
        same->carries = Carries::kYourAddition;
        continue;
      }
      merged_.push_back({item, Source::kYoursAddition, Carries::kYourAddition});
    }
  }

  MergedItem* UnclaimedOthersAddition(const ItemRec& item) {
    for (MergedItem& entry : merged_) {
      if (entry.source == Source::kOthersAddition && IsSameItem(entry.item, item)) return &entry;
    }
    return nullptr;
  }

  // The last items of the first source in `order`, then of the next, as many
  // as pass MaxItems.
  [[nodiscard]] std::vector<bool> PastCapacity(std::initializer_list<Source> order) const {
    std::vector<bool> out(merged_.size(), false);
    std::size_t excess = merged_.size() - static_cast<std::size_t>(MaxItems);
    for (const Source source : order) {
      for (std::size_t k = merged_.size(); k-- > 0 && excess > 0;) {
        if (merged_[k].source == source && !out[k]) {
          out[k] = true;
          --excess;
        }
      }
    }
    return out;
  }

  [[nodiscard]] LeftOutItems Described(const std::vector<bool>& out) const {
    LeftOutItems left;
    for (std::size_t k = 0; k < merged_.size(); ++k) {
      if (!out[k]) continue;
      left.items.push_back(merged_[k].item);
      left.others += merged_[k].source == Source::kYoursAddition ? 0 : 1;
    }
    return left;
  }

  void KeepWithinCapacity() {
    if (merged_.size() <= static_cast<std::size_t>(MaxItems)) return;
    const std::vector<bool> keepingYours =
        PastCapacity({Source::kOthersAddition, Source::kYoursAddition, Source::kKept});
    const std::vector<bool> keepingOthers =
        PastCapacity({Source::kYoursAddition, Source::kOthersAddition, Source::kKept});
    switch (choices_.pastCapacity) {
      case MergeChoices::PastCapacity::kAsk: {
        StoreConflict conflict;
        conflict.kind = StoreConflict::Kind::kOverCapacity;
        conflict.total = static_cast<int>(merged_.size());
        conflict.keepingYours = Described(keepingYours);
        conflict.keepingOthers = Described(keepingOthers);
        outcome_.conflicts.push_back(std::move(conflict));
        return;
      }
      case MergeChoices::PastCapacity::kKeepYours:
        LeaveOut(keepingYours);
        return;
      case MergeChoices::PastCapacity::kKeepOthers:
        LeaveOut(keepingOthers);
        return;
    }
  }

  void LeaveOut(const std::vector<bool>& out) {
    std::vector<MergedItem> kept;
    for (std::size_t k = 0; k < merged_.size(); ++k) {
      if (out[k]) {
        ++outcome_.yours.leftOut;
      } else {
        kept.push_back(merged_[k]);
      }
    }
    merged_ = std::move(kept);
  }

  const std::vector<ItemRec>& base_;
  const AlignedSide& yours_;
  const AlignedSide& others_;
  const MergeChoices& choices_;
  std::vector<Decision> decisions_;
  std::vector<MergedItem> merged_;
  MergeOutcome outcome_;
};

}  // namespace

MergeSummary ChangesMade(const std::vector<ItemRec>& base, const std::vector<ItemRec>& list) {
  MergeSummary changes;
  int kept = 0;
  for (const ItemRec& item : AlignedByOrigin(base, list).items) {
    if (item.Origin == 0) {
      ++changes.added;
      continue;
    }
    ++kept;
    if (!IsSameItem(item, base[static_cast<std::size_t>(item.Origin - 1)])) ++changes.changed;
  }
  changes.deleted = static_cast<int>(base.size()) - kept;
  changes.made = changes.Taken();
  return changes;
}

MergeOutcome MergeAligned(const std::vector<ItemRec>& base, const AlignedSide& yours, const AlignedSide& others,
                          const MergeChoices& choices) {
  return Merge(base, yours, others, choices).Run();
}

MergeOutcome MergeChanges(const std::vector<ItemRec>& loaded, const std::vector<ItemRec>& here,
                          const std::vector<ItemRec>& file, const MergeChoices& choices) {
  return MergeAligned(loaded, AlignedByOrigin(loaded, here), AlignWithBase(loaded, file, TouchedPlaces(loaded, here)),
                      choices);
}

}  // namespace basket
