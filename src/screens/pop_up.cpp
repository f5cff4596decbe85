#include "screens/pop_up.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace basket {

PopUpWindow::PopUpWindow(App& app, std::uint8_t number)
    : app_(app), number_(number), under_(app.windows.CurrentWindow) {
  app_.windows.OpenWindow(number_);
}

PopUpWindow::PopUpWindow(App& app, std::uint8_t number, int textRows)
    : app_(app), number_(number), under_(app.windows.CurrentWindow) {
  // A closed window's rectangle is the program's to lay out, as its table
  // laid it out at the start.
  WDR& window = *app_.windows.WindowTable[number_];
  const int screenRows = app_.windows.ScreenRows;
  const int height = std::clamp(textRows + 4, 3, screenRows);
  const int middle = (window.Y1 + window.Y2) / 2;
  const int top = std::clamp(middle - (height - 1) / 2, 1, screenRows - height + 1);
  window.Y1 = static_cast<std::uint8_t>(top);
  window.Y2 = static_cast<std::uint8_t>(top + height - 1);
  app_.windows.OpenWindow(number_);
}

PopUpWindow::~PopUpWindow() {
  app_.windows.CloseWindow(number_);
  app_.windows.SelectWindow(under_);
}

int TextColumns(const App& app, std::uint8_t number) {
  const WDR& window = *app.windows.WindowTable[number];
  return window.X2 - window.X1 - 1;
}

std::string ShownOnScreen(const std::filesystem::path& path) {
  std::string shown = path.string();
  const char* home = std::getenv("HOME");
  const std::string homeFolder = home != nullptr ? std::string(home) + "/" : std::string();
  if (homeFolder.size() > 1 && shown.starts_with(homeFolder)) shown = "~/" + shown.substr(homeFolder.size());
  for (char& c : shown) {
    if (c < ' ' || c > '~') c = '?';
  }
  return shown;
}

}  // namespace basket
