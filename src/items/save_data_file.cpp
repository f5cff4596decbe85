#include "items/save_data_file.h"

#include <stdexcept>
#include <string>

#include "base/runtime_error.h"
#include "items/data_file_formatter.h"
#include "items/data_file_parser.h"
#include "items/name_forms.h"
#include "items/opened_data_file.h"

namespace basket {

namespace {

std::vector<ItemRec> Entries(const ItemList& list, int count) {
  std::vector<ItemRec> items;
  for (int i = 1; i <= count; ++i) items.push_back(list[i]);
  return items;
}

// The list a file's content loads into, as the store-name prompt would load
// it; StoreConflicts where the prompt would not load it.
std::vector<ItemRec> LoadedList(const FileContent& content) {
  const OpenedDataFile file = content.tooLarge ? OpenedDataFile::TooLarge() : OpenedDataFile(content.bytes);
  std::optional<LoadRefusal> refusal;
  ItemList list;
  int stored = 0;
  try {
    refusal = RefusalOf(file);
    if (!refusal) stored = ParseDataFile(content.bytes, list).itemsStored;
  } catch (const RuntimeError&) {
    refusal = LoadRefusal::kBadNumber;
  }
  if (refusal) throw StoreConflicts(*refusal);
  return Entries(list, stored);
}

// What one save writes, given what the file holds under the lock.
class SaveComposer {
 public:
  SaveComposer(const StoreFile& store, const ItemList& list, int count, const SaveChoices& choices)
      : store_(store), list_(list), count_(count), choices_(choices), ours_(FormatDataFile(list, count)) {}

  std::string Compose(const std::optional<FileContent>& current) {
    merged_.reset();
    const StoreBaseline& baseline = store_.Baseline();
    switch (baseline.WhatKind()) {
      case StoreBaseline::Kind::kReplaceAnything:
        return ours_;
      case StoreBaseline::Kind::kAgreedToReplace:
        // A file that went meanwhile is no file replaced unasked.
        if (current && !baseline.Matches(current)) throw ReplacementNotAgreed(current);
        return ours_;
      case StoreBaseline::Kind::kLoaded:
        break;
    }
    // The file as the program left it, or as it is about to leave it (a save
    // that went through but reported a failure after).
    if (choices_.replaceFile || baseline.Matches(current) || (current && !current->tooLarge && current->bytes == ours_)) {
      return ours_;
    }
    if (!current) throw StoreConflicts(LoadRefusal::kGone);
    MergeOutcome outcome = MergeChanges(LoadedList(*baseline.Content()), Entries(list_, count_),
                                        LoadedList(*current), choices_.merge);
    if (!outcome.conflicts.empty()) throw StoreConflicts(std::move(outcome.conflicts));
    merged_ = std::move(outcome);
    ItemList mergedList;
    for (std::size_t i = 0; i < merged_->items.size(); ++i) mergedList[static_cast<int>(i) + 1] = merged_->items[i];
    return FormatDataFile(mergedList, static_cast<int>(merged_->items.size()));
  }

  [[nodiscard]] const std::optional<MergeOutcome>& Merged() const { return merged_; }

 private:
  const StoreFile& store_;
  const ItemList& list_;
  int count_;
  const SaveChoices& choices_;
  std::string ours_;
  std::optional<MergeOutcome> merged_;
};

// The list in memory as saved: the merged list where there was a merge, every
// name padded, each item's Origin its position in the file written.
int TakeSavedList(ItemList& list, int count, const std::optional<MergeOutcome>& merged) {
  if (merged) {
    count = static_cast<int>(merged->items.size());
    for (int i = 1; i <= count; ++i) list[i] = merged->items[static_cast<std::size_t>(i - 1)];
  }
  for (int i = 1; i <= count; ++i) {
    PadName(list[i].Name);
    list[i].Origin = i;
  }
  return count;
}

}  // namespace

SaveReport SaveDataFile(StoreFile& store, ItemList& list, int count, FileSystem& files, const SaveChoices& choices,
                        const LockWaitNotice& waiting) {
  if (count < 0 || count > MaxItems) throw std::out_of_range("item count " + std::to_string(count));
  for (int i = 1; i <= count; ++i) PadName(list[i].Name);
  SaveComposer composer(store, list, count, choices);
  std::string written;
  const ReplaceNotices notices = ReplaceFileSafely(
      store.Path(),
      [&](const std::optional<FileContent>& current) {
        written = composer.Compose(current);
        return written;
      },
      files, "SaveDataFile", waiting);
  SaveReport report;
  report.count = TakeSavedList(list, count, composer.Merged());
  report.merged = composer.Merged().has_value();
  if (report.merged) report.yours = composer.Merged()->yours;
  report.keptRedoCopy = notices.keptRedoCopy;
  store.SetBaseline(StoreBaseline::Loaded(std::move(written)));
  return report;
}

int UnsavedChanges(const StoreFile& store, const ItemList& list, int count) {
  const StoreBaseline& baseline = store.Baseline();
  if (baseline.WhatKind() != StoreBaseline::Kind::kLoaded) return count;
  return ChangesMade(LoadedList(*baseline.Content()), Entries(list, count)).made;
}

}  // namespace basket
