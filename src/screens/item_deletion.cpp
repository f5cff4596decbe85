/*
 * Removes found items from the list in memory and saves once, after an empty name ends the loop.
 * Each removal lowers MasterCount at once, so the next lookup covers just the items left.
 */
#include "screens/item_deletion.h"

#include <optional>
#include <string>

#include "items/item_lookup.h"
#include "items/name_forms.h"
#include "screens/entry_prompts.h"
#include "screens/item_not_found.h"
#include "screens/save_with_retry.h"
#include "screens/window_layout.h"

namespace basket {

namespace {

// Positions start at 1. With 5 items and position 2, count becomes 4 and items 3 to 5 move to
// places 2 to 4; for the last item nothing is copied.
void RemoveItem(ItemList& list, int& count, int position) {
  --count;
  for (int i = position; i <= count; ++i) list[i] = list[i + 1];
}

}  // namespace

void DeleteItem(App& app, int& MasterCount, StoreFile& store, ItemList& list) {
  Console& console = app.console;
  TrimNames(list, MasterCount);
  ResetScreen(app);
  app.windows.OpenWindow(WinItemDeletion);
  for (;;) {
    console.Clear();
    console.WriteLine();
    // The not-found message hides the cursor while it waits.
    app.windows.SetCursorHidden(false);
    const std::string name = ReadItemName(console);
    if (name.empty()) break;
    const std::optional<int> found = FindItem(list, MasterCount, name);
    if (found) {
      RemoveItem(list, MasterCount, *found);
    } else {
      ReportItemNotFound(app, {.endsLine = false, .hidesCursor = true});
    }
  }
  MasterCount = SaveWithRetry(app, store, list, MasterCount, UnsavedWork::KeptInMemory()).count;
  app.windows.CloseWindow(WinItemDeletion);
}

}  // namespace basket
