/*
 * Takes numbered text windows through defining, opening, selecting and closing, with one record
 * for each number in WindowTable. InitWindows must come first, because defining reads window 0 and
 * both opening and selecting write to the record of CurrentWindow. Opening, selecting and closing
 * run private workers that return a code, which ReportWindowError keeps and turns into a message.
 * Before another window becomes current, the console's cursor and colour go into the record being
 * left, so that selecting it again can bring them back.
 */
#include "windows/window_manager.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "base/runtime_error.h"

namespace basket {

namespace {

// Indexed by the code itself, so the numbers in Code fix the order: entry 4 is the text for
// kIllegalCoordinates. Entry 0 stands for success and is not printed.
constexpr std::array<std::string_view, 36> kWindowErrorMessages = {
    "",
    "Attempt to redefine Window 0",
    "Memory allocation error when creating WDR",
    "Attempt to redefine an already defined window",
    "Illegal window coordinates",
    "Attempt to delete Window 0",
    "Attempt to delete an undefined window",
    "Attempt to delete an open window",
    "Attempt to reopen Window 0",
    "Attempt to open an undefined window",
    "Attempt to open an already opened window",
    "Memory allocation error when opening window",
    "Attempt to close Window 0",
    "Attempt to close an undefined window",
    "Attempt to close an already closed window",
    "Attempt to select an undefined window",
    "Attempt to select a closed window",
    "Attampt to select a hidden window",
    "Attempt to hide Window 0",
    "Attempt to hide an undefined window",
    "Attempt to hide a closed window",
    "Attempt to hide a hidden window",
    "Memory allocation error when hiding window",
    "Attempt to display Window 0",
    "Attempt to display an undefined window",
    "Attempt to dislay a closed window",
    "Attempt to display a non-hidden window",
    "Memory allocation error when displaying window",
    "Attempt to relocate an undefined window",
    "Attempt to relocate a closed window",
    "Illegal window coordinates",
    "Attempt to move an undefined window",
    "Attempt to move a closed window",
    "Attempt to move a hidden window",
    "Illegal move outside of screen attempted",
    "Memory allocation error when moving window",
};

// Each value is the position of its message above; the jump from 4 to 8 passes over the messages
// about deleting.
enum Code : std::uint8_t {
  kSuccess = 0,
  kRedefineWindowZero = 1,
  kNoMemoryForDescriptor = 2,
  kAlreadyDefined = 3,
  kIllegalCoordinates = 4,
  kReopenWindowZero = 8,
  kOpenUndefined = 9,
  kAlreadyOpen = 10,
  kNoMemoryForOpening = 11,
  kCloseWindowZero = 12,
  kCloseUndefined = 13,
  kAlreadyClosed = 14,
  kSelectUndefined = 15,
  kSelectClosed = 16,
};

// Where opening clears: the inside of a framed window, the whole rectangle of
// another. None for a framed window too small to have an inside.
std::optional<ScreenRect> ClearedArea(const WDR& window) {
  return HasBits(window.Options, OptFramed) ? window.Area().Inside() : window.Area();
}

// The console's text window while the window is current. None for a framed
// window without an inside: the console then keeps the text window it had.
std::optional<ScreenRect> TextRegion(const WDR& window) {
  // Options 4 gives the inside, 4 + 8 = 12 the whole rectangle with the frame's cells included,
  // and 8 without 4 the whole rectangle as well.
  const bool inside = HasBits(window.Options, OptFramed) && !HasBits(window.Options, OptTextOnFrame);
  return inside ? window.Area().Inside() : window.Area();
}

}  // namespace

ScreenRect WDR::Area() const { return ScreenRect(X1, Y1, X2, Y2); }

// The values go by position, and the last five are all bytes, so a swap would still compile. The
// result holds views of the texts, so it is for use while this record stands unchanged.
FrameDescription WDR::DescribeFrame() const {
  return FrameDescription{Frame, Title, Footer, TitleJust, FooterJust, FrameAttr, TitleAttr, FooterAttr};
}

// Asks for every bit of the mask, not just one: value 5 has mask 4, but value 1 does not have mask
// 5.
bool HasBits(std::uint8_t value, std::uint8_t mask) { return (value & mask) == mask; }

// The size is the lower right corner of the console's text window, so that window must cover the
// screen; CheckDefinition therefore asks only while window 0 stands alone.
void WindowManager::ReadScreenSize() {
  ScreenCols = static_cast<std::uint8_t>(console_.Window().X2());
  ScreenRows = static_cast<std::uint8_t>(console_.Window().Y2());
}

void WindowManager::InitWindows() {
  ReadScreenSize();
  // Must precede the first New: from here a request that fails gives null, which this method and
  // DefineWindow test for, instead of throwing.
  heap_.YieldNoneOnFailure();
  for (auto& slot : WindowTable) slot.reset();
  auto whole = heap_.New<WDR>();
  // Without window 0 no screen can be shown at all.
  if (!whole) throw RuntimeError(kHeapOverflow, "InitWindows");
  whole->X1 = 1;
  whole->Y1 = 1;
  whole->X2 = ScreenCols;
  whole->Y2 = ScreenRows;
  whole->Attr = console_.TextAttr();
  whole->SavedAttr = console_.TextAttr();
  whole->Options = 0;
  // Window 0 is open from the start and Close refuses it, so Close can fall back on selecting it.
  whole->State = StateOpen;
  WindowTable[0] = std::move(whole);
  CurrentWindow = 0;
  DefinedCount = 1;
  regions_.InitScreenAccess();
}

bool WindowManager::IsDefined(std::uint8_t Number) const { return WindowTable[Number] != nullptr; }

bool WindowManager::IsOpen(std::uint8_t Number) const {
  if (!IsDefined(Number)) throw std::out_of_range("IsOpen of window " + std::to_string(Number) + ", never defined");
  return HasBits(WindowTable[Number]->State, StateOpen);
}

void WindowManager::DefineWindow(const WindowDefinition& definition) {
  const std::uint8_t misuse = CheckDefinition(definition);
  if (misuse != kSuccess) {
    ReportWindowError(misuse);
    return;
  }
  std::unique_ptr<WDR> window = heap_.New<WDR>();
  if (!window) {
    ReportWindowError(kNoMemoryForDescriptor);
    return;
  }
  window->X1 = definition.X1;
  window->Y1 = definition.Y1;
  window->X2 = definition.X2;
  window->Y2 = definition.Y2;
  window->Attr = definition.Attr;
  window->Frame = definition.Frame;
  window->FrameAttr = definition.FrameAttr;
  window->Title = definition.Title;
  window->TitleAttr = definition.TitleAttr;
  window->TitleJust = definition.TitleJust;
  window->Footer = definition.Footer;
  window->FooterAttr = definition.FooterAttr;
  window->FooterJust = definition.FooterJust;
  window->Options = definition.Options;
  window->State = 0;
  window->CursorX = 1;
  window->CursorY = 1;
  window->SavedAttr = 0;
  WindowTable[definition.Number] = std::move(window);
  ++DefinedCount;
  ReportWindowError(kSuccess);
}

// The checks of a definition before anything is allocated, in their order.
std::uint8_t WindowManager::CheckDefinition(const WindowDefinition& definition) {
  if (definition.Number == 0) return kRedefineWindowZero;
  // Until the first window of the program is defined, the screen size follows
  // the console, so a program may size its screen before laying out windows.
  if (DefinedCount == 1) {
    ReadScreenSize();
    WindowTable[0]->X2 = ScreenCols;
    WindowTable[0]->Y2 = ScreenRows;
  }
  const bool inside = 1 <= definition.X1 && definition.X1 <= ScreenCols && 1 <= definition.X2 && definition.X2 <= ScreenCols &&
                      1 <= definition.Y1 && definition.Y1 <= ScreenRows && 1 <= definition.Y2 && definition.Y2 <= ScreenRows &&
                      definition.X1 <= definition.X2 && definition.Y1 <= definition.Y2;
  // On a screen of 80 by 25, X2 = 81 or Y1 = 0 fails, while X1 = X2 passes as one column. A bad
  // rectangle for a number already taken gives 4, not 3.
  if (!inside) return kIllegalCoordinates;
  if (IsDefined(definition.Number)) return kAlreadyDefined;
  return kSuccess;
}

// Call it before changing the console's cursor or colour, for it reads them live, and while
// CurrentWindow still names the window being left.
void WindowManager::LeaveCurrentWindow() {
  WDR& current = *WindowTable[CurrentWindow];
  current.CursorX = static_cast<std::uint8_t>(console_.WhereX());
  current.CursorY = static_cast<std::uint8_t>(console_.WhereY());
  current.SavedAttr = console_.TextAttr();
}

void WindowManager::SetTextRegion(const WDR& window) {
  if (const std::optional<ScreenRect> region = TextRegion(window)) console_.SetWindow(*region);
}

void WindowManager::OpenWindow(std::uint8_t Number) { ReportWindowError(Open(Number)); }

std::uint8_t WindowManager::Open(std::uint8_t number) {
  if (number == 0) return kReopenWindowZero;
  if (!IsDefined(number)) return kOpenUndefined;
  WDR& window = *WindowTable[number];
  if (IsOpen(number)) return kAlreadyOpen;
  if (HasBits(window.Options, OptSaveScreen)) {
    // Saved before the frame is drawn, or closing would put the frame back. An empty block means
    // there was no memory, and returning here leaves the console and CurrentWindow as they were.
    regions_.SaveRegion(window.Area(), window.SavedScreen);
    if (!window.SavedScreen) return kNoMemoryForOpening;
  }
  LeaveCurrentWindow();
  if (HasBits(window.Options, OptFramed)) {
    regions_.DrawFrame(window.Area(), window.DescribeFrame());
  }
  console_.SetTextAttr(window.Attr);
  if (HasBits(window.Options, OptClearOnOpen)) {
    if (const std::optional<ScreenRect> area = ClearedArea(window)) {
      // The area to clear becomes the text window for the moment; SetTextRegion below sets the
      // lasting one, which is larger under OptFramed with OptTextOnFrame.
      console_.SetWindow(*area);
      console_.Clear();
    }
  }
  SetTextRegion(window);
  window.State = static_cast<std::uint8_t>(window.State | StateOpen);
  CurrentWindow = number;
  return kSuccess;
}

void WindowManager::SelectWindow(std::uint8_t Number) { ReportWindowError(Select(Number)); }

std::uint8_t WindowManager::Select(std::uint8_t number) {
  if (!IsDefined(number)) return kSelectUndefined;
  if (!IsOpen(number)) return kSelectClosed;
  // Comes before the record is read, so selecting the window that is already current stores its
  // cursor and colour and gets the same ones back.
  LeaveCurrentWindow();
  const WDR& window = *WindowTable[number];
  SetTextRegion(window);
  console_.GoTo(window.CursorX, window.CursorY);
  console_.SetTextAttr(window.SavedAttr);
  CurrentWindow = number;
  return kSuccess;
}

void WindowManager::CloseWindow(std::uint8_t Number) { ReportWindowError(Close(Number)); }

std::uint8_t WindowManager::Close(std::uint8_t number) {
  if (number == 0) return kCloseWindowZero;
  if (!IsDefined(number)) return kCloseUndefined;
  if (!IsOpen(number)) return kAlreadyClosed;
  WDR& window = *WindowTable[number];
  if (HasBits(window.Options, OptSaveScreen) && window.SavedScreen) {
    // The cells return as they were at opening, so overlapping windows must close in the reverse
    // order of opening for the screen to come back whole.
    regions_.RestoreRegion(window.Area(), window.SavedScreen);
  }
  // The way back is to window 0, whichever window was current earlier. Leaving writes to the
  // record being closed, which is still in place.
  if (number == CurrentWindow) SelectWindow(0);
  // Only the state is cleared: the definition stays, so the window can be opened again but its
  // number cannot be defined anew.
  window.State = 0;
  return kSuccess;
}

void WindowManager::ReportWindowError(std::uint8_t Code) {
  LastWindowError = Code;
  if (Code == kSuccess) return;
  // Codes up to 35 have a text; 36 would print as Window error 36.
  if (Code < kWindowErrorMessages.size()) {
    console_.WriteLine(kWindowErrorMessages[Code]);
  } else {
    console_.WriteLine("Window error " + std::to_string(Code));
  }
}

void WindowManager::SetCursorHidden(bool Hide) {
  platform_.SetCursorShape(Hide ? kCursorShapeHidden : kCursorShapeNormal);
}

}  // namespace basket
