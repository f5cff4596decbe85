#pragma once
// A pop-up window over whatever the screen shows: opened (its frame drawn,
// the cells under it saved) when made, closed when left, which puts the cells
// back and selects the window that was current again, with its cursor and
// colour. A pop-up laid out anew for its text or its place has the rectangle
// of its definition again once closed. The questions and notices of a load
// and a save use it, so that the screen that loads or saves stays as it was.

#include <cstdint>
#include <filesystem>
#include <string>

#include "console/screen_rect.h"
#include "screens/app.h"

namespace basket {

// Where a pop-up made as high as its text stands.
enum class PopUpPlace {
  // About the middle row its window has.
  kAboutItsMiddle,
  // On the window in use: as wide as it, and its bottom frame on that
  // window's, so that it cuts none of that window's frame. Over the bare
  // screen, about its middle.
  kOnTheWindowUnder,
};

class PopUpWindow {
 public:
  PopUpWindow(App& app, std::uint8_t number);
  // The window first made as high as `textRows` rows of text with a blank row
  // above and below them, placed as `place` says, within the screen.
  PopUpWindow(App& app, std::uint8_t number, int textRows, PopUpPlace place = PopUpPlace::kAboutItsMiddle);
  // The window laid out at `area`.
  PopUpWindow(App& app, std::uint8_t number, const ScreenRect& area);
  ~PopUpWindow();
  PopUpWindow(const PopUpWindow&) = delete;
  PopUpWindow& operator=(const PopUpWindow&) = delete;

 private:
  App& app_;
  std::uint8_t number_;
  std::uint8_t under_;
  ScreenRect defined_;  // as the window table lays the window out
};

// The columns of a window's text region, for the text laid out before it
// opens where `place` puts it.
[[nodiscard]] int TextColumns(const App& app, std::uint8_t number,
                              PopUpPlace place = PopUpPlace::kAboutItsMiddle);

// A path for the screen, whose cells hold code page 437: the user's home as
// "~", and any byte that is not printable ASCII as "?".
[[nodiscard]] std::string ShownOnScreen(const std::filesystem::path& path);

}  // namespace basket
