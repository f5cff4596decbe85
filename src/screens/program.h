#pragma once
// The whole program on a given back end: everything it needs, created in the
// start-up order, and the main loop. main runs it on the terminal; tests run
// it on the headless back end.

#include "console/backend.h"
#include "console/console.h"
#include "console/heap.h"
#include "console/screen_memory.h"
#include "screens/app.h"
#include "windows/display_platform.h"
#include "windows/screen_regions.h"
#include "windows/window_manager.h"

namespace basket {

class Program {
 public:
  explicit Program(Backend& backend);

  // Start-up, the main menu until Q, and the final clear screen. Returns the
  // exit code; a fatal run-time error leaves as a RuntimeError.
  int Run();

  ScreenMemory screen;
  ColourVgaPlatform platform{screen};
  Heap heap;
  Console console;
  ScreenRegions regions{platform, console, heap};
  WindowManager windows{console, regions, heap, platform};
  App app{console, windows};
};

}  // namespace basket
