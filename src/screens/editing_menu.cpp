#include "screens/editing_menu.h"

#include "console/key_choice.h"
#include "screens/coloured_text.h"
#include "screens/item_addition.h"
#include "screens/item_change.h"
#include "screens/item_deletion.h"
#include "screens/window_layout.h"

namespace basket {

namespace {

void WriteMenu(Console& console) {
  console.WriteLine();
  WriteChoice(console, "       1. ", kYellow, "Add", " an Item");
  WriteChoice(console, "       2. ", kYellow, "Change", " an Item");
  WriteChoice(console, "       3. ", kYellow, "Delete", " an Item");
  console.WriteLine();
  WriteChoice(console, "       Q. ", kLightRed, "Quit", " to Main Menu");
  console.WriteLine();
  console.Write("       Your Selection --> ");
}

}  // namespace

void EditingMenu(App& app, bool& EditingDone, std::int16_t& MasterCount, const StoreFile& FileName) {
  ResetScreen(app);
  app.windows.OpenWindow(WinEditingMenu);
  WriteMenu(app.console);
  const char choice = ReadKeyAmong(app.console, "123Q");
  app.windows.CloseWindow(WinEditingMenu);
  switch (choice) {
    case '1':
      AddItems(app, MasterCount, FileName, app.lists.MasterList);
      break;
    case '2':
      ChangeItem(app, MasterCount, FileName, app.lists.MasterList);
      break;
    case '3':
      DeleteItem(app, MasterCount, FileName, app.lists.MasterList);
      break;
    case 'Q':
      EditingDone = true;
      break;
    default:
      break;
  }
}

}  // namespace basket
