#include "items/store_merge_alignment.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <utility>

#include "items/name_forms.h"

namespace basket {

namespace {

constexpr int kNone = -1;

// An item's name and aisle, its name trimmed: the name forms do not matter.
using ItemKey = std::pair<std::string, std::int16_t>;

ItemKey KeyOf(const ItemRec& item) { return {std::string(WithoutTrailingBlanks(item.Name.view())), item.Aisle}; }

// Each item's name and aisle as a number, the same for the same item in
// either list, so that the tables compare numbers.
using ItemId = int;

class ItemIds {
 public:
  std::vector<ItemId> Of(const std::vector<ItemRec>& items) {
    std::vector<ItemId> ids;
    ids.reserve(items.size());
    for (const ItemRec& item : items) ids.push_back(ids_.try_emplace(KeyOf(item), static_cast<ItemId>(ids_.size())).first->second);
    return ids;
  }

 private:
  std::map<ItemKey, ItemId> ids_;
};

// Scores for each pair of places (0..n, 0..m) of the two lists.
class ScoreTable {
 public:
  ScoreTable(std::size_t n, std::size_t m) : columns_(m + 1), scores_((n + 1) * (m + 1), 0) {}
  [[nodiscard]] int& At(std::size_t i, std::size_t j) { return scores_[i * columns_ + j]; }
  [[nodiscard]] int At(std::size_t i, std::size_t j) const { return scores_[i * columns_ + j]; }

 private:
  std::size_t columns_;
  std::vector<int> scores_;
};

struct TwoLists {
  std::vector<ItemId> base;
  std::vector<ItemId> side;
  [[nodiscard]] std::size_t N() const { return base.size(); }
  [[nodiscard]] std::size_t M() const { return side.size(); }
  [[nodiscard]] bool Same(std::size_t i, std::size_t j) const { return base[i] == side[j]; }
};

// The longest common subsequence of the two lists' prefixes: At(i, j) for the
// base's first i items and the side's first j.
ScoreTable PrefixLengths(const TwoLists& lists) {
  ScoreTable lengths(lists.N(), lists.M());
  for (std::size_t i = 1; i <= lists.N(); ++i) {
    for (std::size_t j = 1; j <= lists.M(); ++j) {
      lengths.At(i, j) = lists.Same(i - 1, j - 1) ? lengths.At(i - 1, j - 1) + 1
                                                  : std::max(lengths.At(i - 1, j), lengths.At(i, j - 1));
    }
  }
  return lengths;
}

// The best score of the two lists' suffixes, from base item i and side item
// j on, where keeping base item i scores weight(i).
template <typename Weight>
ScoreTable SuffixScores(const TwoLists& lists, Weight weight) {
  ScoreTable scores(lists.N(), lists.M());
  for (std::size_t i = lists.N(); i-- > 0;) {
    for (std::size_t j = lists.M(); j-- > 0;) {
      int best = std::max(scores.At(i + 1, j), scores.At(i, j + 1));
      if (lists.Same(i, j)) best = std::max(best, weight(i) + scores.At(i + 1, j + 1));
      scores.At(i, j) = best;
    }
  }
  return scores;
}

// The reading chosen: the pairs of a longest common subsequence that keeps as
// many preferred items as it can, earlier ones first. By base index, the
// side's index, or kNone.
std::vector<int> ChosenMatches(const TwoLists& lists, const std::vector<bool>& preferKept) {
  // Every item kept outweighs all the preferences together.
  const int kept = static_cast<int>(lists.N()) + 1;
  const auto weight = [&](std::size_t i) { return kept + (i < preferKept.size() && preferKept[i] ? 1 : 0); };
  const ScoreTable scores = SuffixScores(lists, weight);
  std::vector<int> partner(lists.N(), kNone);
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < lists.N() && j < lists.M()) {
    if (lists.Same(i, j) && scores.At(i, j) == weight(i) + scores.At(i + 1, j + 1)) {
      partner[i++] = static_cast<int>(j++);
    } else if (scores.At(i, j) == scores.At(i + 1, j)) {
      ++i;
    } else {
      ++j;
    }
  }
  return partner;
}

// By base index, whether some longest common subsequence keeps the item and
// another leaves it out: which of its like is kept is then not fixed.
std::vector<bool> FreelyKept(const TwoLists& lists) {
  const ScoreTable prefix = PrefixLengths(lists);
  const ScoreTable suffix = SuffixScores(lists, [](std::size_t) { return 1; });
  const int longest = suffix.At(0, 0);
  std::vector<bool> free(lists.N(), false);
  for (std::size_t i = 0; i < lists.N(); ++i) {
    bool keepable = false;
    bool skippable = false;
    for (std::size_t j = 0; j <= lists.M(); ++j) {
      if (j < lists.M() && lists.Same(i, j) && prefix.At(i, j) + 1 + suffix.At(i + 1, j + 1) == longest) {
        keepable = true;
      }
      if (prefix.At(i, j) + suffix.At(i + 1, j) == longest) skippable = true;
    }
    free[i] = keepable && skippable;
  }
  return free;
}

// The alignment as it is worked out: by base index the side's partner, and
// by side index the base's.
struct Pairing {
  std::vector<int> sideOf;
  std::vector<int> baseOf;
  std::vector<bool> moved;  // by base index

  Pairing(std::vector<int> matches, std::size_t sideCount)
      : sideOf(std::move(matches)), baseOf(sideCount, kNone), moved(sideOf.size(), false) {
    for (std::size_t i = 0; i < sideOf.size(); ++i) {
      if (sideOf[i] != kNone) baseOf[static_cast<std::size_t>(sideOf[i])] = static_cast<int>(i);
    }
  }
  void Pair(std::size_t i, std::size_t j) {
    sideOf[i] = static_cast<int>(j);
    baseOf[j] = static_cast<int>(i);
  }
};

// Deleted and added again unchanged: each base item left out is paired with
// an added side item of its name and aisle, the preferred first.
void PairMoves(const TwoLists& lists, const std::vector<bool>& preferKept, Pairing& pairing) {
  std::map<ItemId, std::vector<std::size_t>> addedAt;
  for (std::size_t j = 0; j < lists.M(); ++j) {
    if (pairing.baseOf[j] == kNone) addedAt[lists.side[j]].push_back(j);
  }
  std::vector<std::size_t> leftOut;
  for (std::size_t i = 0; i < lists.N(); ++i) {
    if (pairing.sideOf[i] == kNone) leftOut.push_back(i);
  }
  std::stable_partition(leftOut.begin(), leftOut.end(),
                        [&](std::size_t i) { return i < preferKept.size() && preferKept[i]; });
  for (const std::size_t i : leftOut) {
    std::vector<std::size_t>& added = addedAt[lists.base[i]];
    if (added.empty()) continue;
    pairing.Pair(i, added.front());
    pairing.moved[i] = true;
    added.erase(added.begin());
  }
}

// Between two kept items, the items left over on both sides are paired in
// order: each pair is one item changed.
void PairChanges(const TwoLists& lists, const std::vector<int>& matches, Pairing& pairing) {
  std::size_t fromBase = 0;
  std::size_t fromSide = 0;
  const auto pairUpTo = [&](std::size_t baseEnd, std::size_t sideEnd) {
    std::size_t j = fromSide;
    for (std::size_t i = fromBase; i < baseEnd; ++i) {
      if (pairing.sideOf[i] != kNone) continue;
      while (j < sideEnd && pairing.baseOf[j] != kNone) ++j;
      if (j == sideEnd) break;
      pairing.Pair(i, j);
    }
  };
  for (std::size_t i = 0; i < lists.N(); ++i) {
    if (matches[i] == kNone) continue;
    pairUpTo(i, static_cast<std::size_t>(matches[i]));
    fromBase = i + 1;
    fromSide = static_cast<std::size_t>(matches[i]) + 1;
  }
  pairUpTo(lists.N(), lists.M());
}

// By base index: whether the item is of a group of identical items that the
// side keeps fewer of than were loaded, but some, where the reading chosen
// did not follow from the lists alone.
std::vector<bool> UnclearGroups(const TwoLists& lists, const Pairing& pairing) {
  std::map<ItemId, int> inBase;
  std::map<ItemId, int> inSide;
  for (const ItemId id : lists.base) ++inBase[id];
  for (const ItemId id : lists.side) ++inSide[id];
  // Groups the side keeps some of, but not all.
  std::vector<bool> unclear(lists.N(), false);
  for (std::size_t i = 0; i < lists.N(); ++i) {
    const int kept = inSide[lists.base[i]];
    unclear[i] = kept > 0 && kept < inBase[lists.base[i]];
  }
  // Which of them were kept is settled where every reading keeps the same.
  if (std::find(unclear.begin(), unclear.end(), true) == unclear.end()) return unclear;
  const std::vector<bool> free = FreelyKept(lists);
  std::map<ItemId, bool> undecided;
  for (std::size_t i = 0; i < lists.N(); ++i) {
    if (free[i] || pairing.moved[i]) undecided[lists.base[i]] = true;
  }
  for (std::size_t i = 0; i < lists.N(); ++i) unclear[i] = unclear[i] && undecided[lists.base[i]];
  return unclear;
}

}  // namespace

bool IsSameItem(const ItemRec& one, const ItemRec& other) { return KeyOf(one) == KeyOf(other); }

std::vector<bool> TouchedPlaces(const std::vector<ItemRec>& base, const std::vector<ItemRec>& side) {
  std::vector<bool> touched(base.size(), true);
  for (const ItemRec& item : AlignedByOrigin(base, side).items) {
    if (item.Origin == 0) continue;
    const std::size_t i = static_cast<std::size_t>(item.Origin - 1);
    touched[i] = !IsSameItem(item, base[i]);
  }
  return touched;
}

AlignedSide AlignedByOrigin(const std::vector<ItemRec>& base, std::vector<ItemRec> side) {
  std::vector<bool> taken(base.size(), false);
  for (ItemRec& item : side) {
    const bool names = item.Origin >= 1 && static_cast<std::size_t>(item.Origin) <= base.size();
    if (!names || taken[static_cast<std::size_t>(item.Origin - 1)]) {
      item.Origin = 0;
      continue;
    }
    taken[static_cast<std::size_t>(item.Origin - 1)] = true;
  }
  return AlignedSide{std::move(side), std::vector<bool>(base.size(), false)};
}

AlignedSide AlignWithBase(const std::vector<ItemRec>& base, const std::vector<ItemRec>& side,
                          const std::vector<bool>& preferKept) {
  ItemIds ids;
  const TwoLists lists{ids.Of(base), ids.Of(side)};
  const std::vector<int> matches = ChosenMatches(lists, preferKept);
  Pairing pairing(matches, lists.M());
  PairMoves(lists, preferKept, pairing);
  PairChanges(lists, matches, pairing);
  AlignedSide aligned{side, UnclearGroups(lists, pairing)};
  for (std::size_t j = 0; j < aligned.items.size(); ++j) {
    aligned.items[j].Origin = static_cast<int>(pairing.baseOf[j] + 1);
  }
  return aligned;
}

}  // namespace basket
