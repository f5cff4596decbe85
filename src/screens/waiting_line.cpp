#include "screens/waiting_line.h"

#include <algorithm>
#include <string>

#include "console/pc_colour.h"
#include "screens/coloured_text.h"
#include "screens/window_layout.h"

namespace basket {

namespace {

// The row under the frame of the window in use, where nothing is drawn while
// it is open. Over the bare screen (where a closed window may still be seen),
// the row the window table gives the line.
ScreenRect RowUnderTheWindowInUse(const App& app) {
  const WindowManager& windows = app.windows;
  if (windows.CurrentWindow == 0) return windows.WindowTable[WinWaitingLine]->Area();
  const int row = std::min(windows.WindowTable[windows.CurrentWindow]->Y2 + 1, int{windows.ScreenRows});
  return ScreenRect(1, row, windows.ScreenCols, row);
}

std::string_view Doing(WaitingTo what) { return what == WaitingTo::kSave ? "Waiting to save " : "Waiting to open "; }

std::string_view Holding(LockHolder holder) {
  return holder == LockHolder::kReaders ? ": another program has it open..." : ": another program is saving it...";
}

}  // namespace

LockWaitNotice WaitingLine::Notice() {
  return [this](LockHolder holder) { Show(holder); };
}

void WaitingLine::Show(LockHolder holder) {
  if (!row_) {
    hidden_.emplace(app_);
    row_.emplace(app_, WinWaitingLine, RowUnderTheWindowInUse(app_));
  }
  Console& console = app_.console;
  const std::string_view doing = Doing(what_);
  const std::string_view name = store_.FileName().view();
  const std::string_view holding = Holding(holder);
  const int width = console.Window().Width();
  const int length = static_cast<int>(doing.size() + name.size() + holding.size());
  console.Clear();
  console.GoTo(std::max(1, (width - length) / 2 + 1), 1);
  WritePieces(console, {{pc::kWhite, doing}, {pc::kYellow, name}, {pc::kWhite, holding}});
  console.Paint();
}

}  // namespace basket
