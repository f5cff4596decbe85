#include "screens/save_with_retry.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "console/pc_colour.h"
#include "files/safe_replace.h"
#include "items/save_data_file.h"
#include "screens/yes_no_question.h"

namespace basket {

namespace {

constexpr std::string_view kIndent = "    ";
constexpr int kMessageRows = 3;

// The message stands in the middle of the window, as the printer's fault
// stands in the middle of the screen; in a window of three rows it fills it.
int MessageTop(const ScreenRect& window) { return (window.Height() - kMessageRows + 1) / 2 + 1; }

// The reason in brackets, cut so that its row ends inside the window: a row
// that reached the window's edge would wrap onto the question's.
std::string BracketedReason(const ScreenRect& window, const std::string& reason) {
  const std::size_t room = static_cast<std::size_t>(window.Width()) - kIndent.size() - 3;
  return std::string(kIndent) + "(" + reason.substr(0, room) + ")";
}

bool AskToSaveAgain(Console& console, const ReplaceError& error) {
  const ScreenRect window = console.Window();
  console.Clear();
  console.GoTo(1, MessageTop(window));
  console.SetColour(pc::kLightRed);
  console.WriteLine(std::string(kIndent) + "Save error " + std::to_string(error.Code()));
  console.WriteLine(BracketedReason(window, error.Reason()));
  return AskYesOrNo(console, std::string(kIndent) + "Not saved. Try again?");
}

}  // namespace

void SaveWithRetry(App& app, const StoreFile& store, ItemList& list, int count) {
  Console& console = app.console;
  const std::uint8_t colour = console.TextAttr();
  const int column = console.WhereX();
  const int row = console.WhereY();
  bool asked = false;
  for (;;) {
    try {
      SaveDataFile(store, list, count, app.files);
      break;
    } catch (const ReplaceError& error) {
      if (!AskToSaveAgain(console, error)) throw;
      asked = true;
    }
  }
  if (!asked) return;
  console.SetTextAttr(colour);
  console.Clear();
  console.GoTo(column, row);
}

}  // namespace basket
