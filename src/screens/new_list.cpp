#include "screens/new_list.h"

#include "screens/item_entry.h"
#include "screens/save_with_retry.h"
#include "screens/window_layout.h"

namespace basket {

void CreateNewList(App& app, StoreFile& store) {
  ResetScreen(app);
  app.windows.OpenWindow(WinNewFile);
  const int count = EnterItems(app.console, app.lists.MasterList, 0);
  app.windows.CloseWindow(WinNewFile);
  // On the blank screen under window 4: a failed save is reported on window 0.
  SaveWithRetry(app, store, app.lists.MasterList, count, UnsavedWork::TypedItems(count));
}

}  // namespace basket
