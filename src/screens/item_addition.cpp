#include "screens/item_addition.h"

#include "screens/item_entry.h"
#include "screens/save_with_retry.h"
#include "screens/window_layout.h"

namespace basket {

void AddItems(App& app, int& MasterCount, StoreFile& store, ItemList& list) {
  ResetScreen(app);
  app.windows.OpenWindow(WinItemAddition);
  const int Added = EnterItems(app.console, list, MasterCount);
  // After a merge with another program's change the list holds the merged list.
  MasterCount = SaveWithRetry(app, store, list, MasterCount + Added, UnsavedWork::KeptInMemory()).count;
  app.windows.CloseWindow(WinItemAddition);
}

}  // namespace basket
