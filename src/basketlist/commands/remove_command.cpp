// basketlist remove: the first item of a name taken out of the store's list,
// the items after it moving up one place, as the editing menu's Delete an
// Item takes it out.

#include "basketlist/commands/store_edit.h"
#include "basketlist/commands/subcommands.h"

namespace basket::basketlist {

int RunRemove(const Arguments& arguments, Streams& streams) {
  StoreEdit edit(arguments);
  const std::optional<int> found = edit.FindNamed(arguments.operands[1], streams.err);
  if (!found) return edit.ReportNotFound(arguments.operands[1], streams.err);
  Store& store = edit.Loaded();
  --store.count;
  for (int i = *found; i <= store.count; ++i) store.items[i] = store.items[i + 1];
  edit.SaveIf(true, streams.err);
  return kAllWell;
}

}  // namespace basket::basketlist
