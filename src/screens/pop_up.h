#pragma once
// A pop-up window over whatever the screen shows: opened (its frame drawn,
// the cells under it saved) when made, closed when left, which puts the cells
// back and selects the window that was current again, with its cursor and
// colour. The save's questions and notices use it, so that the screen that
// saves stays as it was.

#include <cstdint>
#include <filesystem>
#include <string>

#include "screens/app.h"

namespace basket {

class PopUpWindow {
 public:
  PopUpWindow(App& app, std::uint8_t number);
  // The window first made as high as `textRows` rows of text with a blank row
  // above and below them, about the middle row it has, within the screen.
  PopUpWindow(App& app, std::uint8_t number, int textRows);
  ~PopUpWindow();
  PopUpWindow(const PopUpWindow&) = delete;
  PopUpWindow& operator=(const PopUpWindow&) = delete;

 private:
  App& app_;
  std::uint8_t number_;
  std::uint8_t under_;
};

// The columns of a window's text region, for the text laid out before it
// opens.
[[nodiscard]] int TextColumns(const App& app, std::uint8_t number);

// A path for the screen, whose cells hold code page 437: the user's home as
// "~", and any byte that is not printable ASCII as "?".
[[nodiscard]] std::string ShownOnScreen(const std::filesystem::path& path);

}  // namespace basket
