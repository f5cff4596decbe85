/*
 * Ties a window's opening and closing to a C++ scope, and shortens paths for display.
 */
#include "screens/pop_up.h"

#include <cstdlib>
#include <string>

namespace basket {

// The current window's number is read before the body opens the new one, or there would be nothing
// to go back to.
PopUpWindow::PopUpWindow(App& app, std::uint8_t number)
    : app_(app), number_(number), under_(app.windows.CurrentWindow) {
  app_.windows.OpenWindow(number_);
}

PopUpWindow::~PopUpWindow() {
  app_.windows.CloseWindow(number_);
  app_.windows.SelectWindow(under_);
}

std::string ShownOnScreen(const std::filesystem::path& path) {
  std::string shown = path.string();
  const char* home = std::getenv("HOME");
  const std::string homeFolder = home != nullptr ? std::string(home) + "/" : std::string();
  // With HOME as /home/u, /home/u/a/B.DAT shows as ~/a/B.DAT, while /home/u2 stays whole because
  // the slash must match too. An unset or empty HOME shortens nothing.
  if (homeFolder.size() > 1 && shown.starts_with(homeFolder)) shown = "~/" + shown.substr(homeFolder.size());
  for (char& c : shown) {
    if (c < ' ' || c > '~') c = '?';
  }
  return shown;
}

}  // namespace basket
