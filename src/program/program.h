#pragma once
// The whole program on a given back end: everything it needs, created in the
// start-up order, and the main loop. main runs it on the terminal; tests run
// it on the headless back end.

#include <filesystem>
#include <memory>

#include "base/heap.h"
#include "console/backend.h"
#include "console/console.h"
#include "console/screen_memory.h"
#include "files/file_system.h"
#include "items/item_list.h"
#include "printer/printer_channel.h"
#include "printer/printer_setting.h"
#include "screens/app.h"
#include "windows/display_platform.h"
#include "windows/screen_regions.h"
#include "windows/window_manager.h"

namespace basket {

class Program {
 public:
  // The stores' data files and the printer file live in storeFolder, and are
  // read and written through files. The printer is the one the setting names.
  explicit Program(Backend& backend, std::filesystem::path storeFolder = ".",
                   FileSystem& files = DefaultFileSystem(), const PrinterSetting& printerSetting = {});

  // Start-up, the main menu until Q, and the final clear screen. Returns the
  // exit code; a fatal run-time error leaves as a RuntimeError.
  int Run();

  ScreenMemory screen;
  ColourVgaPlatform platform{screen};
  Heap heap;
  Console console;
  ScreenRegions regions{platform, heap, NeedsRetraceTiming(platform)};
  WindowManager windows{console, regions, heap, platform};
  ItemLists lists;
  std::unique_ptr<PrinterChannel> printer;
  App app;
};

}  // namespace basket
