#include "items/store_merge.h"

#include <algorithm>
#include <string>
#include <utility>

#include "items/name_forms.h"

namespace basket {

namespace {

// An item's name and aisle, its name trimmed: the name forms do not matter.
using ItemKey = std::pair<std::string, std::int16_t>;

ItemKey KeyOf(const ItemRec& item) {
  ItemName name = item.Name;
  TrimName(name);
  return {name.str(), item.Aisle};
}

// Where each loaded item is in the file: by key, the k-th loaded one is the
// k-th in the file, where the file holds at least as many.
class LoadedInFile {
 public:
  LoadedInFile(const std::vector<ItemRec>& loaded, const std::vector<ItemRec>& file) {
    for (std::size_t i = 0; i < loaded.size(); ++i) loadedAt_[KeyOf(loaded[i])].push_back(i);
    for (std::size_t i = 0; i < file.size(); ++i) fileAt_[KeyOf(file[i])].push_back(i);
  }

  // The file's index of the loaded item (by its index in the loaded list).
  [[nodiscard]] std::optional<std::size_t> Find(const ItemRec& item, std::size_t loadedIndex) const {
    const ItemKey key = KeyOf(item);
    const std::vector<std::size_t>& loaded = loadedAt_.at(key);
    const std::vector<std::size_t>& file = FileAt(key);
    if (file.size() < loaded.size()) return std::nullopt;
    for (std::size_t rank = 0; rank < loaded.size(); ++rank) {
      if (loaded[rank] == loadedIndex) return file[rank];
    }
    return std::nullopt;
  }
  [[nodiscard]] int LoadedAlike(const ItemRec& item) const {
    return static_cast<int>(loadedAt_.at(KeyOf(item)).size());
  }
  [[nodiscard]] int FileAlike(const ItemRec& item) const { return static_cast<int>(FileAt(KeyOf(item)).size()); }
  [[nodiscard]] const std::vector<std::size_t>& FileAt(const ItemKey& key) const {
    static const std::vector<std::size_t> none;
    const auto found = fileAt_.find(key);
    return found == fileAt_.end() ? none : found->second;
  }

 private:
  std::map<ItemKey, std::vector<std::size_t>> loadedAt_;
  std::map<ItemKey, std::vector<std::size_t>> fileAt_;
};

// The file's list as the merge changes it: items replaced, taken out, added.
struct MergedList {
  std::vector<ItemRec> items;
  std::vector<bool> removed;
  std::size_t appendedFrom = 0;  // the first appended item's index

  explicit MergedList(const std::vector<ItemRec>& file)
      : items(file), removed(file.size(), false), appendedFrom(file.size()) {}

  void Append(const ItemRec& item) {
    items.push_back(item);
    removed.push_back(false);
  }
  // One of the file's items of the key, the last one still there.
  void RemoveOneAlike(const LoadedInFile& positions, const ItemKey& key) {
    const std::vector<std::size_t>& alike = positions.FileAt(key);
    for (auto at = alike.rbegin(); at != alike.rend(); ++at) {
      if (!removed[*at]) {
        removed[*at] = true;
        return;
      }
    }
  }
  [[nodiscard]] int Count() const {
    int count = 0;
    for (const bool gone : removed) count += gone ? 0 : 1;
    return count;
  }
  // The additions past the capacity left out, the last made first; how many.
  int DropPast(int capacity) {
    int dropped = 0;
    for (std::size_t i = items.size(); i > appendedFrom && Count() > capacity; --i) {
      removed[i - 1] = true;
      ++dropped;
    }
    return dropped;
  }
  [[nodiscard]] std::vector<ItemRec> Kept() const {
    std::vector<ItemRec> kept;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (!removed[i]) kept.push_back(items[i]);
    }
    return kept;
  }
};

// This run's version of each loaded item, by its index in the loaded list:
// none for one it deleted.
std::vector<std::optional<ItemRec>> HereByOrigin(const std::vector<ItemRec>& loaded,
                                                 const std::vector<ItemRec>& here) {
  std::vector<std::optional<ItemRec>> byOrigin(loaded.size());
  for (const ItemRec& item : here) {
    if (item.Origin >= 1 && static_cast<std::size_t>(item.Origin) <= loaded.size()) {
      byOrigin[static_cast<std::size_t>(item.Origin - 1)] = item;
    }
  }
  return byOrigin;
}

}  // namespace

MergeOutcome MergeChanges(const std::vector<ItemRec>& loaded, const std::vector<ItemRec>& here,
                          const std::vector<ItemRec>& file, const MergeChoices& choices) {
  const LoadedInFile positions(loaded, file);
  const std::vector<std::optional<ItemRec>> hereByOrigin = HereByOrigin(loaded, here);
  MergedList merged(file);
  MergeOutcome outcome;
  std::vector<ItemRec> keptChanges;
  for (std::size_t i = 0; i < loaded.size(); ++i) {
    const std::optional<ItemRec>& mine = hereByOrigin[i];
    if (mine && KeyOf(*mine) == KeyOf(loaded[i])) continue;  // untouched
    const int origin = static_cast<int>(i + 1);
    if (const std::optional<std::size_t> at = positions.Find(loaded[i], i)) {
      if (mine) {
        merged.items[*at] = *mine;
        ++outcome.applied.changed;
      } else {
        merged.removed[*at] = true;
        ++outcome.applied.deleted;
      }
      continue;
    }
    const int fileAlike = positions.FileAlike(loaded[i]);
    if (!mine && fileAlike == 0) continue;  // deleted on both sides
    const auto choice = choices.keepThisRun.find(origin);
    if (choice == choices.keepThisRun.end()) {
      outcome.conflicts.push_back(StoreConflict{
          .kind = mine ? StoreConflict::Kind::kChangedHereGoneThere : StoreConflict::Kind::kDeletedHereUnclear,
          .origin = origin,
          .loaded = loaded[i],
          .here = mine.value_or(loaded[i]),
          .loadedAlike = positions.LoadedAlike(loaded[i]),
          .fileAlike = fileAlike});
    } else if (choice->second && mine) {
      keptChanges.push_back(*mine);
      ++outcome.applied.changed;
    } else if (choice->second) {
      merged.RemoveOneAlike(positions, KeyOf(loaded[i]));
      ++outcome.applied.deleted;
    }
  }
  for (const ItemRec& item : keptChanges) merged.Append(item);
  for (const ItemRec& item : here) {
    if (item.Origin != 0) continue;
    merged.Append(item);
    ++outcome.applied.added;
  }
  if (merged.Count() > MaxItems) {
    if (choices.dropAdditionsPastCapacity) {
      const int dropped = merged.DropPast(MaxItems);
      const int addedDropped = std::min(dropped, outcome.applied.added);
      outcome.applied.added -= addedDropped;
      outcome.applied.changed -= dropped - addedDropped;
    } else {
      outcome.conflicts.push_back(
          StoreConflict{.kind = StoreConflict::Kind::kOverCapacity,
                        .loaded = {},
                        .here = {},
                        .excess = merged.Count() - MaxItems});
    }
  }
  if (outcome.conflicts.empty()) outcome.items = merged.Kept();
  return outcome;
}

}  // namespace basket
