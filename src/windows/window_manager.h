#pragma once
// Numbered windows on the text screen. A window is defined once (its rectangle,
// colours, frame, title, footer and options), then opened (the screen under it
// saved if asked, its frame drawn, its inside cleared, its text region made the
// console's text window), selected again after another window covered it, and
// closed (the saved screen put back). Window 0 is the whole screen. Misuse and
// memory shortage leave a numbered code and print a one-line message; the
// program goes on.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "base/heap.h"
#include "base/short_string.h"
#include "console/console.h"
#include "console/pc_colour.h"
#include "console/screen_rect.h"
#include "windows/display_platform.h"
#include "windows/screen_regions.h"

namespace basket {

inline constexpr std::uint8_t OptClearOnOpen = 1;
inline constexpr std::uint8_t OptSaveScreen = 2;
inline constexpr std::uint8_t OptFramed = 4;
inline constexpr std::uint8_t OptTextOnFrame = 8;
inline constexpr std::uint8_t StateOpen = 1;

// The window descriptor record.
struct WDR {
  std::uint8_t X1 = 1;
  std::uint8_t Y1 = 1;
  std::uint8_t X2 = 1;
  std::uint8_t Y2 = 1;
  std::uint8_t Attr = 0;
  ShortString<8> Frame;
  ShortString<80> Title;
  ShortString<80> Footer;
  std::uint8_t TitleJust = 0;
  std::uint8_t FooterJust = 0;
  std::uint8_t FrameAttr = 0;
  std::uint8_t TitleAttr = 0;
  std::uint8_t FooterAttr = 0;
  std::uint8_t Options = 0;
  std::uint8_t State = 0;
  std::uint8_t CursorX = 1;
  std::uint8_t CursorY = 1;
  std::uint8_t SavedAttr = 0;
  SavedBlock SavedScreen;

  // The rectangle X1..X2 by Y1..Y2, which DefineWindow has checked.
  [[nodiscard]] ScreenRect Area() const;
  [[nodiscard]] FrameDescription DescribeFrame() const;
};

// The fifteen values of a window's definition, in DefineWindow's order: the
// number, the rectangle, the text colour, the frame, the title, the footer
// and the options. Written with designated initializers, every value is named
// where it is given and a swap of two does not compile; no field has a
// default, so one left out is a warning (an error in the test build).
struct WindowDefinition {
  std::uint8_t Number;
  std::uint8_t X1;
  std::uint8_t Y1;
  std::uint8_t X2;
  std::uint8_t Y2;
  std::uint8_t Attr;
  std::string_view Frame;
  std::uint8_t FrameAttr;
  std::string_view Title;
  std::uint8_t TitleAttr;
  std::uint8_t TitleJust;
  std::string_view Footer;
  std::uint8_t FooterAttr;
  std::uint8_t FooterJust;
  std::uint8_t Options;
};

[[nodiscard]] bool HasBits(std::uint8_t value, std::uint8_t mask);

class WindowManager {
 public:
  WindowManager(Console& console, ScreenRegions& regions, Heap& heap, DisplayPlatform& platform)
      : console_(console), regions_(regions), heap_(heap), platform_(platform) {}

  void InitWindows();
  void DefineWindow(const WindowDefinition& definition);
  void OpenWindow(std::uint8_t Number);
  void CloseWindow(std::uint8_t Number);
  void SelectWindow(std::uint8_t Number);
  [[nodiscard]] bool IsDefined(std::uint8_t Number) const;
  // Only for a defined window: throws std::out_of_range for any other number.
  [[nodiscard]] bool IsOpen(std::uint8_t Number) const;
  void ReportWindowError(std::uint8_t Code);
  void SetCursorHidden(bool Hide);

  std::array<std::unique_ptr<WDR>, 256> WindowTable{};
  std::uint8_t CurrentWindow = 0;
  std::uint8_t DefinedCount = 0;
  std::uint8_t ScreenCols = 0;
  std::uint8_t ScreenRows = 0;
  std::uint8_t LastWindowError = 0;

 private:
  void ReadScreenSize();
  void LeaveCurrentWindow();
  void SetTextRegion(const WDR& window);
  std::uint8_t Open(std::uint8_t number);
  std::uint8_t Close(std::uint8_t number);
  std::uint8_t Select(std::uint8_t number);
  std::uint8_t CheckDefinition(const WindowDefinition& definition);

  Console& console_;
  ScreenRegions& regions_;
  Heap& heap_;
  DisplayPlatform& platform_;
};

}  // namespace basket
