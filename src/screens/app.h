#pragma once
// What every screen works with: the console, the window manager, the item
// lists, the printer and the folder that holds the stores' data files. The
// program creates one at start-up and hands it to each screen.

#include <filesystem>

#include "console/console.h"
#include "files/printer.h"
#include "items/item_list.h"
#include "windows/window_manager.h"

namespace basket {

struct App {
  Console& console;
  WindowManager& windows;
  ItemLists& lists;
  Printer& printer;
  std::filesystem::path storeFolder;
  // Set only by the main menu's Q; the main loop ends when it is true.
  bool Quit = false;
};

}  // namespace basket
