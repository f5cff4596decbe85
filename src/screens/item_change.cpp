/*
 * Looks up typed names and overwrites each found item in place, then saves once. An empty name at
 * the item prompt is the way out of the loop, and the save follows even when nothing was changed.
 * The names must be trimmed before the first lookup.
 */
#include "screens/item_change.h"

#include <optional>
#include <string>
#include <string_view>

#include "items/item_lookup.h"
#include "items/name_forms.h"
#include "screens/entry_prompts.h"
#include "screens/item_not_found.h"
#include "screens/save_with_retry.h"
#include "screens/window_layout.h"

namespace basket {

namespace {

constexpr std::string_view kNewItemPrompt = "        New Item : ";
constexpr std::string_view kCurrentAisleLabel = "        Current Aisle : ";
constexpr std::string_view kNewAislePrompt = "        New Aisle     : ";

// The new name, then, unless it is empty, the aisle the item has now and its
// new one. An empty new name leaves the item as it was.
void ChangeFoundItem(Console& console, ItemRec& item) {
  WritePrompt(console, kNewItemPrompt);
  const std::string newName = ReadName(console);
  // Nothing has been written to the item yet, so its name and aisle both stay.
  if (newName.empty()) return;
  item.Name = newName;
  WritePrompt(console, kCurrentAisleLabel);
  console.WriteNumber(item.Aisle);
  console.WriteLine();
  WritePrompt(console, kNewAislePrompt);
  item.Aisle = ReadAisleNumber(console);
}

}  // namespace

void ChangeItem(App& app, int& MasterCount, StoreFile& store, ItemList& list) {
  Console& console = app.console;
  // Item entry pads the names it stores, while the name typed here is looked up without padding.
  TrimNames(list, MasterCount);
  ResetScreen(app);
  app.windows.OpenWindow(WinItemChange);
  for (;;) {
    console.Clear();
    console.WriteLine();
    const std::string name = ReadItemName(console);
    if (name.empty()) break;
    const std::optional<int> found = FindItem(list, MasterCount, name);
    if (found) {
      ChangeFoundItem(console, list[*found]);
    } else {
      ReportItemNotFound(app, {.endsLine = true, .hidesCursor = false});
    }
  }
  // A merge can change the number of items, so the count is taken from the save.
  MasterCount = SaveWithRetry(app, store, list, MasterCount, UnsavedWork::KeptInMemory()).count;
  app.windows.CloseWindow(WinItemChange);
}

}  // namespace basket
