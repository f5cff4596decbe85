/*
 * Words the count of unsaved changes in two ways, as a note that puts the cursor and colour back
 * and as a question that waits for its answer, each on a row blanked first.
 */
#include "screens/unsaved_changes.h"

#include <string>

#include "console/pc_colour.h"
#include "screens/coloured_text.h"
#include "screens/yes_no_question.h"

namespace basket {

namespace {

constexpr std::string_view kIndent = "       ";

std::string Changes(int count) { return std::to_string(count) + (count == 1 ? " change" : " changes"); }

}  // namespace

void NoteUnsavedChanges(Console& console, int row, int unsaved) {
  // Read before anything is written, since the note moves the cursor and changes the colour.
  const int column = console.WhereX();
  const int cursorRow = console.WhereY();
  const std::uint8_t colour = console.TextAttr();
  BlankRow(console, row);
  console.SetColour(pc::kLightRed);
  console.Write(std::string(kIndent) + Changes(unsaved) + " not saved");
  console.SetTextAttr(colour);
  console.GoTo(column, cursorRow);
}

bool AgreeToDropUnsaved(Console& console, int row, int unsaved) {
  BlankRow(console, row);
  return AskYesOrNo(console, std::string(kIndent) + "Drop " + Changes(unsaved) + "?");
}

}  // namespace basket
