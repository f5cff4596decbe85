/*
 * Writes the not-found message at the cursor of the current window and blocks until Enter;
 * clearing it and showing the cursor again are left to the calling screen's loop.
 */
#include "screens/item_not_found.h"

#include "console/pc_colour.h"
#include "screens/coloured_text.h"

namespace basket {

void ReportItemNotFound(App& app, NotFoundWait wait) {
  Console& console = app.console;
  console.WriteLine();
  WritePieces(console, {{pc::kWhite, "   Item "}, {pc::kLightRed, "NOT "}, {pc::kWhite, "Found in Current List"}});
  console.WriteLine();
  console.Write("      Press ENTER to Try Again");
  if (wait.endsLine) console.WriteLine();
  if (wait.hidesCursor) app.windows.SetCursorHidden(true);
  console.WaitForLine();
}

}  // namespace basket
