/*
 * Wires the program's parts together and shows the main menu until app.Quit is set. Members are
 * initialised in declaration order, so printer uses storeFolder before app moves it away.
 */
#include "program/program.h"

#include "screens/main_menu.h"
#include "screens/window_layout.h"

namespace basket {

Program::Program(Backend& backend, std::filesystem::path storeFolder, FileSystem& files,
                 const PrinterSetting& printerSetting)
    : console(screen, backend),
      printer(OpenPrinterChannel(printerSetting, files, storeFolder)),
      app{console, windows, lists, *printer, files, std::move(storeFolder)} {}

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
