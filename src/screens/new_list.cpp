#include "screens/new_list.h"

#include <cstdint>

#include "items/save_data_file.h"
#include "screens/item_entry.h"
#include "screens/window_layout.h"

namespace basket {

void CreateNewList(App& app, const StoreFile& store) {
  ResetScreen(app);
  app.windows.OpenWindow(WinNewFile);
  const std::int16_t count = EnterItems(app.console, app.lists.MasterList, 0);
  app.windows.CloseWindow(WinNewFile);
  SaveDataFile(store, app.lists.MasterList, count, app.files);
}

}  // namespace basket
