// basketlist set: a new aisle for the first item of a name, as the editing
// menu's Change an Item gives one.

#include "basketlist/commands/store_edit.h"
#include "basketlist/commands/subcommands.h"

namespace basket::basketlist {

int RunSet(const Arguments& arguments, Streams& streams) {
  const std::int16_t aisle = AisleOperand(arguments.operands[2]);
  StoreEdit edit(arguments);
  const std::optional<int> found = edit.FindNamed(arguments.operands[1], streams.err);
  if (!found) return edit.ReportNotFound(arguments.operands[1], streams.err);
  ItemRec& item = edit.Loaded().items[*found];
  const bool changed = item.Aisle != aisle;
  item.Aisle = aisle;
  edit.SaveIf(changed, streams.err);
  return kAllWell;
}

}  // namespace basket::basketlist
