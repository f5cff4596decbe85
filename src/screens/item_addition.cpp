#include "screens/item_addition.h"

#include "screens/item_entry.h"
#include "screens/save_with_retry.h"
#include "screens/window_layout.h"

namespace basket {

void AddItems(App& app, std::int16_t& MasterCount, const StoreFile& store, ItemList& list) {
  ResetScreen(app);
  app.windows.OpenWindow(WinItemAddition);
  const std::int16_t Added = EnterItems(app.console, list, MasterCount);
  SaveWithRetry(app, store, list, MasterCount + Added);
  MasterCount = static_cast<std::int16_t>(MasterCount + Added);
  app.windows.CloseWindow(WinItemAddition);
}

}  // namespace basket
