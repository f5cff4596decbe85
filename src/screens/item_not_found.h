#pragma once
// The message of the editing screens for a typed name that no item has.

#include "screens/app.h"

namespace basket {

// How the message waits for Enter. The screens differ here: the change screen
// waits on the row below the message, the deletion screen right after its
// text, with the cursor hidden until its next prompt shows it again.
struct NotFoundWait {
  bool endsLine;
  bool hidesCursor;
};

// Writes, from the cursor on, an empty row, "   Item NOT Found in Current
// List" (NOT in light red) and "      Press ENTER to Try Again" in white, then
// waits for Enter; whatever is typed before it is echoed and thrown away.
void ReportItemNotFound(App& app, NotFoundWait wait);

}  // namespace basket
