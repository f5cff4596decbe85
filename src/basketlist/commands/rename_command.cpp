// basketlist rename: a new name for the first item of a name, which keeps
// its place and its aisle, as the editing menu's Change an Item renames it.
// The new name may be another item's.

#include "basketlist/commands/store_edit.h"
#include "basketlist/commands/subcommands.h"
#include "items/name_forms.h"

namespace basket::basketlist {

int RunRename(const Arguments& arguments, Streams& streams) {
  const std::string newName = NewItemName(arguments.operands[2], streams.err);
  StoreEdit edit(arguments);
  const std::optional<int> found = edit.FindNamed(arguments.operands[1], streams.err);
  if (!found) return edit.ReportNotFound(arguments.operands[1], streams.err);
  ItemRec& item = edit.Loaded().items[*found];
  // Trailing blanks make no difference once the save pads the name.
  const bool changed = WithoutTrailingBlanks(newName) != item.Name.view();
  item.Name = newName;
  edit.SaveIf(changed, streams.err);
  return kAllWell;
}

}  // namespace basket::basketlist
