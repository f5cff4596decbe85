/*
 * Remembers whether the cursor was visible on construction and restores that on destruction.
 */
#include "screens/hidden_cursor.h"

namespace basket {

HiddenCursor::HiddenCursor(App& app) : app_(app), wasVisible_(app.console.Cursor().visible) {
  app_.windows.SetCursorHidden(true);
}

HiddenCursor::~HiddenCursor() { app_.windows.SetCursorHidden(!wasVisible_); }

}  // namespace basket
