/*
 * Puts the outcome of a three-way merge into words: for each conflict the three versions and the
 * commands that would turn the merged item into theirs, then the items left out. The commands are
 * worked out by replaying basketlist's own lookup by name on a copy of the merged list, because an
 * edit reaches only the first item of a name. The merge itself is only read here, never altered.
 */
#include "basketlist/commands/merge_report.h"

#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "basketlist/text/shell_words.h"
#include "basketlist/text/text_conversion.h"
#include "items/name_forms.h"

namespace basket::basketlist {

namespace {

using Command = std::vector<std::string>;

// Both sides of each name comparison here pass through this, so the blanks that pad a stored name
// never make two names differ.
std::string_view NameOf(const ItemRec& item) { return WithoutTrailingBlanks(item.Name.view()); }

// "Crème fraîche, aisle 2", or "deleted" for no version.
std::string Described(const std::optional<ItemRec>& item) {
  if (!item) return "deleted";
  return CodePageToUtf8(NameOf(*item)) + ", aisle " + std::to_string(item->Aisle);
}

std::string Plural(std::size_t count, std::string_view one, std::string_view more) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : more);
}

// The index of the first item of the name, as basketlist's edits find it.
std::optional<std::size_t> FirstNamed(const std::vector<ItemRec>& list, std::string_view name) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (NameOf(list[i]) == name) return i;
  }
  return std::nullopt;
}

// Finds the conflict's own item by its Origin, not by its name, which several items may share.
// TakingTheirs compares this place with the one FirstNamed gives.
std::optional<std::size_t> PlaceOf(const std::vector<ItemRec>& list, int origin) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].Origin == origin) return i;
  }
  return std::nullopt;
}

Command Words(std::string_view subcommand, const std::string& store, std::initializer_list<std::string> rest) {
  Command words{"basketlist", std::string(subcommand), store};
  words.insert(words.end(), rest);
  return words;
}

// The edits that make ours theirs in the merged list, each finding its item
// by name as basketlist's edits do; none where an item before it has the
// name, so that no edit reaches it, or where theirs has no name to give.
std::optional<std::vector<Command>> TakingTheirs(const std::vector<ItemRec>& merged, const StoreConflict& conflict,
                                                 const std::string& store) {
  // With no item of ours there is nothing to rename, set or remove, only perhaps one to add. An
  // empty list of commands means that nothing needs doing, while nullopt means that no command can
  // do it.
  if (!conflict.yours) {
    // Both may have deleted one of several alike, which is a conflict for
    // which of them it was.
    if (!conflict.others) return std::vector<Command>{};
    return std::vector<Command>{
        Words("add", store, {CodePageToUtf8(NameOf(*conflict.others)), std::to_string(conflict.others->Aisle)})};
  }
  std::vector<ItemRec> list = merged;
  const std::optional<std::size_t> place = PlaceOf(list, conflict.origin);
  // True where a command given this name would land on the conflict's item and not on an earlier
  // one. It looks at the list as it stands when called, so a rename made below counts in the later
  // check.
  const auto reaches = [&](std::string_view name) { return place && FirstNamed(list, name) == place; };
  const std::string ours = CodePageToUtf8(NameOf(*conflict.yours));
  if (!reaches(NameOf(*conflict.yours))) return std::nullopt;
  if (!conflict.others) return std::vector<Command>{Words("remove", store, {ours})};
  const ItemRec& theirs = *conflict.others;
  if (NameOf(theirs).empty()) return std::nullopt;
  std::vector<Command> edits;
  // Say ours is Milk in aisle 3 and theirs is Oat Milk in aisle 5: the commands are a rename of
  // Milk to Oat Milk, then a set of Oat Milk to 5. If another Oat Milk stands earlier in the list,
  // the set would change that one, so no commands are given at all.
  if (NameOf(theirs) != NameOf(*conflict.yours)) {
    edits.push_back(Words("rename", store, {ours, CodePageToUtf8(NameOf(theirs))}));
    list[*place].Name = theirs.Name;
  }
  if (theirs.Aisle != conflict.yours->Aisle) {
    if (!reaches(NameOf(theirs))) return std::nullopt;
    edits.push_back(Words("set", store, {CodePageToUtf8(NameOf(theirs)), std::to_string(theirs.Aisle)}));
  }
  return edits;
}

std::string TakingTheirsLine(const ThreeWayMerge& merge, const StoreConflict& conflict, const MergedStore& store) {
  // A store without an operand cannot be named in a command, so it ends in the same "by hand"
  // answer as an item that no command reaches.
  const std::optional<std::vector<Command>> edits =
      store.operand ? TakingTheirs(merge.items, conflict, *store.operand) : std::nullopt;
  if (!edits) return "by hand: no basketlist line reaches this item";
  if (edits->empty()) return "nothing to run: it is read the same on both sides";
  std::string line;
  // Joined with && so that a set does not run after a failed rename, when its name might find a
  // different item.
  for (const Command& edit : *edits) line += (line.empty() ? "" : " && ") + ShellLine(edit);
  return line;
}

// Where the side that did not keep all of several identical items leaves
// unclear which of them it changed or deleted: the reading the versions
// above follow.
std::optional<std::string> UnclearReading(const ThreeWayMerge& merge, const StoreConflict& conflict) {
  if (conflict.alike == 0) return std::nullopt;
  // Origins count from 1 and the marks in `unclear` from 0, so origin 1 looks at mark 0.
  const auto place = static_cast<std::size_t>(conflict.origin - 1);
  const bool oursChanged = !conflict.yours || !IsSameItem(*conflict.yours, conflict.loaded);
  // Theirs is named only where its mark is set and ours changed or deleted the item as well. Where
  // ours still holds the item as loaded, the doubt is put on ours.
  const bool theirsUnclear = place < merge.theirs.unclear.size() && merge.theirs.unclear[place] && oursChanged;
  return std::string(theirsUnclear ? "theirs" : "ours") + " changed or deleted " + std::to_string(conflict.alikeGone) +
         " of the " + std::to_string(conflict.alike) + " items " + Described(conflict.loaded) +
         ", and which cannot be told: the versions above read it as this one";
}

void ReportConflict(const ThreeWayMerge& merge, const StoreConflict& conflict, const MergedStore& store,
                    std::ostream& err) {
  err << "basketlist: " << store.shown << ": a conflict at " << Described(conflict.loaded)
      << "; the merged store keeps ours\n"
      << "  as it was: " << Described(conflict.loaded) << '\n'
      << "  ours:      " << Described(conflict.yours) << '\n'
      << "  theirs:    " << Described(conflict.others) << '\n';
  if (const std::optional<std::string> reading = UnclearReading(merge, conflict)) err << "  (" << *reading << ")\n";
  err << "  to take theirs: " << TakingTheirsLine(merge, conflict, store) << '\n';
}

}  // namespace

// RunMerge calls this whatever the outcome, so a merge without conflicts must return before the
// closing line, which would otherwise speak of "0 conflicts".
void ReportConflicts(const ThreeWayMerge& merge, const MergedStore& store, std::ostream& err) {
  if (merge.conflicts.empty()) return;
  for (const StoreConflict& conflict : merge.conflicts) ReportConflict(merge, conflict, store, err);
  const bool one = merge.conflicts.size() == 1;
  err << "basketlist: " << store.shown << ": merged with " << Plural(merge.conflicts.size(), "conflict", "conflicts")
      << ", ours kept at " << (one ? "it" : "each") << ": run " << (one ? "the line" : "a line")
      << " above to take theirs, then git add the store\n";
}

void ReportLeftOut(const ThreeWayMerge& merge, const MergedStore& store, std::ostream& err) {
  if (merge.leftOut.empty()) return;
  err << "basketlist: " << store.shown << ": together the two would hold " << merge.total << " items, "
      << merge.total - MaxItems << " more than the " << MaxItems << " a store holds; the merged store keeps ours and "
      << "leaves out " << Plural(merge.leftOut.size(), "item", "items") << " theirs added:\n";
  for (const ItemRec& item : merge.leftOut) err << "  " << Described(item) << '\n';
}

}  // namespace basket::basketlist
