// basketlist add: a new item at the end of a store's list, as the editing
// menu's Add an Item appends it; a name the store has already is added again.

#include "basketlist/commands/store_edit.h"
#include "basketlist/commands/subcommands.h"
#include "basketlist/text/command_failure.h"
#include "items/item_rec.h"

namespace basket::basketlist {

int RunAdd(const Arguments& arguments, Streams& streams) {
  const std::string name = NewItemName(arguments.operands[1], streams.err);
  const std::int16_t aisle = AisleOperand(arguments.operands[2]);
  StoreEdit edit(arguments);
  Store& store = edit.Loaded();
  if (store.count >= MaxItems) {
    throw CommandFailure(store.name, "holds " + std::to_string(MaxItems) + " items, which is all a store holds");
  }
  store.items[++store.count] = ItemRec{ItemName(name), aisle};
  edit.SaveIf(true, streams.err);
  return kAllWell;
}

}  // namespace basket::basketlist
