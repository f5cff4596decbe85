/*
 * Sets up the windows, then repeats the main menu until it sets app.Quit.
 */
#include "screens/program.h"

#include "screens/main_menu.h"
#include "screens/window_layout.h"

namespace basket {

// The platform member is declared before console, so it already exists here.
Program::Program(Backend& backend) : console(screen, backend, NeedsRetraceTiming(platform)) {}

int Program::Run() {
  windows.InitWindows();
  DefineWindows(app);
  app.Quit = false;
  do {
    MainMenu(app);
  } while (!app.Quit);
  ResetScreen(app);
  return 0;
}

}  // namespace basket
