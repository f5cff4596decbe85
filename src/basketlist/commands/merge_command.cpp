// basketlist merge: git's merge driver for store files, run as
// "basketlist merge %O %A %B %P". The three versions git gives (BASE, OURS
// and THEIRS: temporary files of any name, in any folder) are merged item
// by item (stores/three_way_merge.h), and the result is written over OURS
// with the program's own safe save, in its exact format and with its count
// worked out anew, for git to take back. An empty BASE (the store was made
// on both sides before they first met) is an empty list.
//
// As git wants it, the exit status is 0 for a merge that settled
// everything, and 1 where it kept ours at a conflict or left out items theirs
// added (OURS then holds a store that loads, and standard error says what
// was kept and how to take theirs). A version that does not load as written
// is not merged at all: status 2, with its reason, and OURS untouched.

#include <optional>
#include <string>
#include <vector>

#include "base/control_characters.h"
#include "basketlist/commands/merge_report.h"
#include "basketlist/commands/subcommands.h"
#include "basketlist/stores/store.h"
#include "basketlist/stores/store_checker.h"
#include "basketlist/stores/three_way_merge.h"
#include "basketlist/text/command_failure.h"
#include "basketlist/text/text_conversion.h"

namespace basket::basketlist {

namespace {

struct Version {
  StoreFile file;
  Store store;
  std::string bytes;
};

std::vector<ItemRec> ItemsOf(const Store& store) {
  std::vector<ItemRec> items;
  for (int i = 1; i <= store.count; ++i) items.push_back(store.items[i]);
  return items;
}

// Only a version the program reads as written is merged: the merge writes
// what was loaded, and would make final what the program misreads (the
// lines past a count too small, say).
void RequireReadAsWritten(const std::string& bytes) {
  for (const Finding& finding : CheckDataFile(bytes).findings) {
    if (finding.changesItems) throw CommandFailure("line " + std::to_string(finding.line) + ": " + finding.message);
  }
}

Version LoadVersion(const std::string& side, const std::string& path, const std::string& shownStore) {
  StoreFile file = StoreFileAtPath(path);
  try {
    std::string bytes = ReadStoreBytes(file);
    Store store = LoadStore(file, path, bytes);
    RequireReadAsWritten(bytes);
    return {std::move(file), std::move(store), std::move(bytes)};
  } catch (const CommandFailure& failure) {
    throw CommandFailure(shownStore, "not merged: " + side + " (" + ShownPath(path) + "): " + failure.Reason() +
                                         "; the store is left as ours");
  }
}

// The store as the lines for the user name it: a path (a name alone would be
// looked up as a store's name), never taken for an option.
std::optional<std::string> StoreOperand(const std::string& name) {
  const std::optional<std::u32string> text = DecodeUtf8(name);
  if (!text || name.empty()) return std::nullopt;
  for (const char32_t c : *text) {
    if (IsControlCodePoint(c)) return std::nullopt;
  }
  if (name.front() == '-' || !IsPathOperand(name)) return "./" + name;
  return name;
}

void WriteOurs(Version& ours, const std::vector<ItemRec>& merged, std::ostream& notes) {
  ItemList list;
  for (std::size_t i = 0; i < merged.size(); ++i) list[static_cast<int>(i) + 1] = merged[i];
  ours.file.SetBaseline(StoreBaseline::Loaded(ours.bytes));
  SaveStore(ours.file, list, static_cast<int>(merged.size()), notes);
}

}  // namespace

int RunMerge(const Arguments& arguments, Streams& streams) {
  const std::vector<std::string>& operands = arguments.operands;
  const std::string& name = operands.size() > 3 ? operands[3] : operands[1];
  const MergedStore store{ShownPath(name), StoreOperand(name)};
  const Version base = LoadVersion("base", operands[0], store.shown);
  Version ours = LoadVersion("ours", operands[1], store.shown);
  const Version theirs = LoadVersion("theirs", operands[2], store.shown);
  const ThreeWayMerge merge = MergeThreeWays(ItemsOf(base.store), ItemsOf(ours.store), ItemsOf(theirs.store));
  WriteOurs(ours, merge.items, streams.err);
  ReportConflicts(merge, store, streams.err);
  ReportLeftOut(merge, store, streams.err);
  return merge.conflicts.empty() && merge.leftOut.empty() ? kAllWell : kSomethingToSee;
}

}  // namespace basket::basketlist
