#include "screens/item_entry.h"

#include "items/name_forms.h"
#include "screens/entry_prompts.h"
#include "screens/full_list_message.h"

namespace basket {

int EnterItems(Console& console, ItemList& list, int count) {
  int added = 0;
  for (;;) {
    if (count + added >= MaxItems) {
      // The list cannot take another item: say so, and save what it holds.
      ReportFullList(console, "        Press ENTER to save it");
      break;
    }
    console.Clear();
    console.WriteLine();
    ItemName name(ReadItemName(console));
    if (name.empty()) break;
    ++added;
    const std::int16_t aisle = ReadAisle(console);
    PadName(name);
    list[count + added] = ItemRec{name, aisle};
  }
  return added;
}

}  // namespace basket
