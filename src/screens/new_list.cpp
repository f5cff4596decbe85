#include "screens/new_list.h"

#include <cstdint>

#include "items/name_forms.h"
#include "items/save_data_file.h"
#include "screens/entry_prompts.h"
#include "screens/full_list_message.h"
#include "screens/window_layout.h"

namespace basket {

void CreateNewList(App& app, const StoreFile& FileName) {
  Console& console = app.console;
  ItemList& list = app.lists.MasterList;
  ResetScreen(app);
  app.windows.OpenWindow(WinNewFile);
  std::int16_t count = 0;
  for (;;) {
    if (count == MaxItems) {
      // The list cannot take another item: say so, and save what it holds.
      ReportFullList(console, "        Press ENTER to save it");
      break;
    }
    console.Clear();
    console.WriteLine();
    ItemName name(ReadItemName(console));
    if (name.empty()) break;
    ++count;
    const std::int16_t aisle = ReadAisle(console);
    PadName(name);
    list[count] = ItemRec{name, aisle};
  }
  app.windows.CloseWindow(WinNewFile);
  SaveDataFile(FileName, list, count, app.files);
}

}  // namespace basket
