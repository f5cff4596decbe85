/*
 * Draws the menu, reads one key and passes MasterList and its count to the operation chosen; one
 * call is one pass. The unsaved changes are counted before the key is read, and that count decides
 * both the note under the prompt and whether Q asks first. The menu's window is closed before an
 * operation opens its own.
 */
#include "screens/editing_menu.h"

#include "console/key_choice.h"
#include "console/pc_colour.h"
#include "items/save_data_file.h"
#include "screens/coloured_text.h"
#include "screens/item_addition.h"
#include "screens/item_change.h"
#include "screens/item_deletion.h"
#include "screens/unsaved_changes.h"
#include "screens/window_layout.h"

namespace basket {

namespace {

// The row under the prompt, the last of the window.
constexpr int kUnsavedRow = 9;

void WriteMenu(Console& console) {
  console.WriteLine();
  WriteChoice(console, "       1. ", pc::kYellow, "Add", " an Item");
  WriteChoice(console, "       2. ", pc::kYellow, "Change", " an Item");
  WriteChoice(console, "       3. ", pc::kYellow, "Delete", " an Item");
  console.WriteLine();
  WriteChoice(console, "       Q. ", pc::kLightRed, "Quit", " to Main Menu");
  console.WriteLine();
  console.Write("       Your Selection --> ");
}

}  // namespace

void EditingMenu(App& app, bool& EditingDone, int& MasterCount, StoreFile& store) {
  ResetScreen(app);
  app.windows.OpenWindow(WinEditingMenu);
  WriteMenu(app.console);
  const int unsaved = UnsavedChanges(store, app.lists.MasterList, MasterCount);
  if (unsaved > 0) NoteUnsavedChanges(app.console, kUnsavedRow, unsaved);
  char choice = ReadKeyAmong(app.console, "123Q");
  // Leaving drops the changes not saved: only with the user's word, else the
  // menu comes again.
  if (choice == 'Q' && unsaved > 0 && !AgreeToDropUnsaved(app.console, kUnsavedRow, unsaved)) choice = 0;
  // The question about unsaved changes is written on row 9 of this window, so the window stays
  // open until it is answered.
  app.windows.CloseWindow(WinEditingMenu);
  switch (choice) {
    case '1':
      AddItems(app, MasterCount, store, app.lists.MasterList);
      break;
    case '2':
      ChangeItem(app, MasterCount, store, app.lists.MasterList);
      break;
    case '3':
      DeleteItem(app, MasterCount, store, app.lists.MasterList);
      break;
    case 'Q':
      EditingDone = true;
      break;
    // A refused Q arrives here as 0: nothing runs and EditingDone stays as it was.
    default:
      break;
  }
}

}  // namespace basket
