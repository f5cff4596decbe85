#include "screens/window_layout.h"

#include <array>
#include <string_view>

namespace basket {

namespace {

// A single-line box, by frame position: top-left, top, top-right, right side,
// bottom-right, bottom, bottom-left, left side.
constexpr std::string_view kSingleLineBox = "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3";

constexpr std::uint8_t kClearedFramed = OptClearOnOpen | OptFramed;
constexpr std::uint8_t kClearedSavedFramed = OptClearOnOpen | OptSaveScreen | OptFramed;

struct WindowLayout {
  WindowNumber number;
  std::uint8_t x1, y1, x2, y2;
  std::string_view title;
  std::uint8_t titleAttr;
  std::uint8_t footerJust;
  std::uint8_t options;
};

constexpr std::uint8_t kYellowOnBlack = 14;
constexpr std::uint8_t kBlackOnBlack = 0;

constexpr std::array<WindowLayout, 13> kLayout = {{
    {WinBanner, 2, 2, 79, 11, "", kBlackOnBlack, 1, kClearedFramed},
    {WinMainMenu, 23, 12, 57, 24, " MAIN MENU ", kYellowOnBlack, 1, kClearedFramed},
    {WinInputFilename, 15, 10, 65, 15, " INPUT FILENAME ", kYellowOnBlack, 0, kClearedFramed},
    {WinNewFile, 21, 10, 59, 15, " NEW FILE CREATION ", kYellowOnBlack, 1, kClearedFramed},
    {WinShoppingEntry, 21, 11, 59, 15, " SHOPPING LIST ENTRY ", kYellowOnBlack, 1, kClearedFramed},
    {WinQuestionable, 21, 10, 59, 18, " QUESTIONABLE ITEMS ", kYellowOnBlack, 1, kClearedFramed},
    {WinViewerSelection, 21, 12, 59, 16, " VIEWER SELECTION ", kYellowOnBlack, 1, kClearedFramed},
    {WinViewAgain, 28, 12, 52, 16, "", kBlackOnBlack, 1, kClearedFramed},
    {WinItemAddition, 21, 10, 59, 15, " ITEM ADDITION ", kYellowOnBlack, 1, kClearedSavedFramed},
    {WinItemCorrection, 21, 10, 59, 15, " ITEM CORRECTION ", kYellowOnBlack, 1, kClearedSavedFramed},
    {WinEditingMenu, 23, 8, 57, 18, " EDITING MENU ", kYellowOnBlack, 1, kClearedSavedFramed},
    {WinItemChange, 21, 9, 59, 16, " ITEM CORRECTION ", kYellowOnBlack, 1, kClearedSavedFramed},
    {WinItemDeletion, 21, 11, 59, 15, " ITEM DELETION ", kYellowOnBlack, 1, kClearedSavedFramed},
}};

}  // namespace

void DefineWindows(App& app) {
  const std::uint8_t text = MakeAttr(15, 0);
  const std::uint8_t frame = MakeAttr(1, 0);
  const std::uint8_t noFooter = MakeAttr(0, 0);
  for (const WindowLayout& w : kLayout) {
    app.windows.DefineWindow({.Number = w.number,
                              .X1 = w.x1,
                              .Y1 = w.y1,
                              .X2 = w.x2,
                              .Y2 = w.y2,
                              .Attr = text,
                              .Frame = kSingleLineBox,
                              .FrameAttr = frame,
                              .Title = w.title,
                              .TitleAttr = w.titleAttr,
                              .TitleJust = kJustifyCentre,
                              .Footer = "",
                              .FooterAttr = noFooter,
                              .FooterJust = w.footerJust,
                              .Options = w.options});
  }
}

void ResetScreen(App& app) {
  app.windows.SelectWindow(0);
  app.console.Clear();
}

}  // namespace basket
