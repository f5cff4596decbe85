#include "screens/window_layout.h"

#include <array>
#include <string_view>

#include "console/pc_colour.h"

namespace basket {

namespace {

// A single-line box, by frame position: top-left, top, top-right, right side,
// bottom-right, bottom, bottom-left, left side.
constexpr std::string_view kSingleLineBox = "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3";

constexpr std::uint8_t kClearedFramed = OptClearOnOpen | OptFramed;
constexpr std::uint8_t kClearedSavedFramed = OptClearOnOpen | OptSaveScreen | OptFramed;
constexpr std::uint8_t kClearedSaved = OptClearOnOpen | OptSaveScreen;

// Holds what a row sets for itself; a setting that is the same for all windows belongs in
// DefineWindows.
struct WindowLayout {
  WindowNumber number;
  std::uint8_t x1, y1, x2, y2;
  std::string_view title;
  std::uint8_t titleAttr;
  std::uint8_t footerJust;
  std::uint8_t options;
};

// White text in blue frames with yellow titles; black on black for a title or
// footer that a window does not have.
constexpr std::uint8_t kTextAttr = MakeAttr(pc::kWhite, pc::kBlack);
constexpr std::uint8_t kFrameAttr = MakeAttr(pc::kBlue, pc::kBlack);
constexpr std::uint8_t kTitleAttr = MakeAttr(pc::kYellow, pc::kBlack);
constexpr std::uint8_t kNoTextAttr = MakeAttr(pc::kBlack, pc::kBlack);

constexpr std::array<WindowLayout, 18> kLayout = {{
    {WinBanner, 2, 2, 79, 11, "", kNoTextAttr, kJustifyCentre, kClearedFramed},
    {WinMainMenu, 23, 12, 57, 24, " MAIN MENU ", kTitleAttr, kJustifyCentre, kClearedFramed},
    {WinInputFilename, 15, 10, 65, 15, " INPUT FILENAME ", kTitleAttr, kJustifyLeft, kClearedFramed},
    {WinNewFile, 21, 10, 59, 15, " NEW FILE CREATION ", kTitleAttr, kJustifyCentre, kClearedFramed},
    {WinShoppingEntry, 21, 11, 59, 15, " SHOPPING LIST ENTRY ", kTitleAttr, kJustifyCentre, kClearedFramed},
    {WinQuestionable, 21, 10, 59, 18, " QUESTIONABLE ITEMS ", kTitleAttr, kJustifyCentre, kClearedFramed},
    {WinViewerSelection, 21, 12, 59, 16, " VIEWER SELECTION ", kTitleAttr, kJustifyCentre, kClearedFramed},
    {WinViewAgain, 28, 12, 52, 16, "", kNoTextAttr, kJustifyCentre, kClearedFramed},
    {WinItemAddition, 21, 10, 59, 15, " ITEM ADDITION ", kTitleAttr, kJustifyCentre, kClearedSavedFramed},
    {WinItemCorrection, 21, 10, 59, 15, " ITEM CORRECTION ", kTitleAttr, kJustifyCentre, kClearedSavedFramed},
    {WinEditingMenu, 23, 8, 57, 18, " EDITING MENU ", kTitleAttr, kJustifyCentre, kClearedSavedFramed},
    {WinItemChange, 21, 9, 59, 16, " ITEM CORRECTION ", kTitleAttr, kJustifyCentre, kClearedSavedFramed},
    {WinItemDeletion, 21, 11, 59, 15, " ITEM DELETION ", kTitleAttr, kJustifyCentre, kClearedSavedFramed},
    {WinStoreChanged, 11, 7, 70, 19, " STORE CHANGED ", kTitleAttr, kJustifyCentre, kClearedSavedFramed},
    {WinRedoCopyKept, 3, 8, 78, 16, " SAVE CUT SHORT ", kTitleAttr, kJustifyCentre, kClearedSavedFramed},
    // Laid out again over the window under them when they open; over the bare
    // screen, where a new list is saved, they stand where its window stood.
    {WinStoreInUse, 21, 10, 59, 15, " STORE IN USE ", kTitleAttr, kJustifyCentre, kClearedSavedFramed},
    // One row, without a frame, laid out under the window in use; over the
    // bare screen, under where a new list's window stood.
    {WinWaitingLine, 1, 16, 80, 16, "", kNoTextAttr, kJustifyCentre, kClearedSaved},
    {WinNotSaved, 21, 10, 59, 15, " NOT SAVED ", kTitleAttr, kJustifyCentre, kClearedSavedFramed},
}};

}  // namespace

void DefineWindows(App& app) {
  for (const WindowLayout& w : kLayout) {
    // The frame and titles are views of string literals, so they stay valid for the whole run.
    app.windows.DefineWindow({.Number = w.number,
                              .X1 = w.x1,
                              .Y1 = w.y1,
                              .X2 = w.x2,
                              .Y2 = w.y2,
                              .Attr = kTextAttr,
                              .Frame = kSingleLineBox,
                              .FrameAttr = kFrameAttr,
                              .Title = w.title,
                              .TitleAttr = w.titleAttr,
                              .TitleJust = kJustifyCentre,
                              .Footer = "",
                              .FooterAttr = kNoTextAttr,
                              .FooterJust = w.footerJust,
                              .Options = w.options});
  }
}

// The order matters: Clear works on the selected window, so clearing first would blank only the
// one in use.
void ResetScreen(App& app) {
  app.windows.SelectWindow(0);
  app.console.Clear();
}

}  // namespace basket
