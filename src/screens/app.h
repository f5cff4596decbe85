#pragma once
// What every screen works with: the console, the window manager, the item
// lists, the printer, the file system that every data file is read and saved
// through, and the folder that holds the stores' data files. The program
// creates one at start-up and hands it to each screen; a screen test hands it
// a file system that fails where the test says.

#include <filesystem>

#include "console/console.h"
#include "files/file_system.h"
#include "items/item_list.h"
#include "printer/printer_channel.h"
#include "windows/window_manager.h"

namespace basket {

struct App {
  Console& console;
  WindowManager& windows;
  ItemLists& lists;
  PrinterChannel& printer;  // the printer file LPT1, or the user's print command
  FileSystem& files;
  std::filesystem::path storeFolder;
  // Set only by the main menu's Q; the main loop ends when it is true.
  bool Quit = false;
};

}  // namespace basket
