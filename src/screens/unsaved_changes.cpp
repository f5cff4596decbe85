#include "screens/unsaved_changes.h"

#include <string>

#include "console/pc_colour.h"
#include "screens/yes_no_question.h"

namespace basket {

namespace {

constexpr std::string_view kIndent = "       ";

std::string Changes(int count) { return std::to_string(count) + (count == 1 ? " change" : " changes"); }

// Blanks over the row, short of the window's last column (where the cursor
// would wrap), and the cursor at its start.
void ClearRow(Console& console, int row) {
  console.GoTo(1, row);
  console.Write(std::string(static_cast<std::size_t>(console.Window().Width() - 1), ' '));
  console.GoTo(1, row);
}

}  // namespace

void NoteUnsavedChanges(Console& console, int row, int unsaved) {
  const int column = console.WhereX();
  const int cursorRow = console.WhereY();
  const std::uint8_t colour = console.TextAttr();
  ClearRow(console, row);
  console.SetColour(pc::kLightRed);
  console.Write(std::string(kIndent) + Changes(unsaved) + " not saved");
  console.SetTextAttr(colour);
  console.GoTo(column, cursorRow);
}

bool AgreeToDropUnsaved(Console& console, int row, int unsaved) {
  ClearRow(console, row);
  return AskYesOrNo(console, std::string(kIndent) + "Drop " + Changes(unsaved) + "?");
}

}  // namespace basket
