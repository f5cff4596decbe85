/*
 * Ties a window's opening and closing to an object's lifetime. Each constructor notes the current
 * window and the table's rectangle before it changes either, lays the window out if asked, and
 * then opens it; the destructor undoes this in reverse. TextColumns gives the width for wrapping
 * text beforehand, since the row count must be known when the pop-up is made.
 */
#include "screens/pop_up.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace basket {

namespace {

// The window a pop-up placed on it stands on: the one in use, unless that is
// the bare screen (window 0).
const WDR* WindowUnder(const App& app, PopUpPlace place) {
  const std::uint8_t current = app.windows.CurrentWindow;
  if (place != PopUpPlace::kOnTheWindowUnder || current == 0) return nullptr;
  return app.windows.WindowTable[current].get();
}

void LayOut(WDR& window, int x1, int y1, int x2, int y2) {
  window.X1 = static_cast<std::uint8_t>(x1);
  window.Y1 = static_cast<std::uint8_t>(y1);
  window.X2 = static_cast<std::uint8_t>(x2);
  window.Y2 = static_cast<std::uint8_t>(y2);
}

}  // namespace

PopUpWindow::PopUpWindow(App& app, std::uint8_t number)
    : app_(app), number_(number), under_(app.windows.CurrentWindow), defined_(app.windows.WindowTable[number]->Area()) {
  app_.windows.OpenWindow(number_);
}

PopUpWindow::PopUpWindow(App& app, std::uint8_t number, int textRows, PopUpPlace place)
    : app_(app), number_(number), under_(app.windows.CurrentWindow), defined_(app.windows.WindowTable[number]->Area()) {
  // A closed window's rectangle is the program's to lay out for a while: the
  // table's is given back when the window closes.
  const int screenRows = app_.windows.ScreenRows;
  // Two frame rows and two blank rows are added to the text: 5 rows of text make a height of 9.
  const int height = std::clamp(textRows + 4, 3, screenRows);
  int x1 = defined_.X1();
  int x2 = defined_.X2();
  // Keeps the defined middle: rows 8 to 16 have middle 12, so a height of 9 starts at 12 - 4 = 8.
  int top = (defined_.Y1() + defined_.Y2()) / 2 - (height - 1) / 2;
  if (const WDR* under = WindowUnder(app_, place)) {
    x1 = under->X1;
    x2 = under->X2;
    top = under->Y2 - height + 1;
  }
  // The height is at most screenRows, so the upper bound is never below 1, as std::clamp requires.
  top = std::clamp(top, 1, screenRows - height + 1);
  LayOut(*app_.windows.WindowTable[number_], x1, top, x2, top + height - 1);
  app_.windows.OpenWindow(number_);
}

PopUpWindow::PopUpWindow(App& app, std::uint8_t number, const ScreenRect& area)
    : app_(app), number_(number), under_(app.windows.CurrentWindow), defined_(app.windows.WindowTable[number]->Area()) {
  LayOut(*app_.windows.WindowTable[number_], area.X1(), area.Y1(), area.X2(), area.Y2());
  app_.windows.OpenWindow(number_);
}

PopUpWindow::~PopUpWindow() {
  // Closed while the table still holds the rectangle it was opened with; the defined one goes back
  // last.
  app_.windows.CloseWindow(number_);
  app_.windows.SelectWindow(under_);
  LayOut(*app_.windows.WindowTable[number_], defined_.X1(), defined_.Y1(), defined_.X2(), defined_.Y2());
}

int TextColumns(const App& app, std::uint8_t number, PopUpPlace place) {
  // Must run before the pop-up opens, while the window under it is still the current one.
  const WDR* under = WindowUnder(app, place);
  const WDR& window = under != nullptr ? *under : *app.windows.WindowTable[number];
  // Both edges are frame columns: X1 = 10 and X2 = 70 leave 59 for text.
  return window.X2 - window.X1 - 1;
}

std::string ShownOnScreen(const std::filesystem::path& path) {
  std::string shown = path.string();
  const char* home = std::getenv("HOME");
  const std::string homeFolder = home != nullptr ? std::string(home) + "/" : std::string();
  // The slash in homeFolder keeps /home/ann from matching /home/anna. An empty HOME gives just
  // "/", which the size test rejects, or every absolute path would begin with "~/".
  if (homeFolder.size() > 1 && shown.starts_with(homeFolder)) shown = "~/" + shown.substr(homeFolder.size());
  for (char& c : shown) {
    if (c < ' ' || c > '~') c = '?';
  }
  return shown;
}

}  // namespace basket
