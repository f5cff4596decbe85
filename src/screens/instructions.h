#pragma once
// Two pages of plain text on the whole screen that explain the program.

#include "screens/app.h"

namespace basket {

// Shows page 1, waits for Enter, shows page 2, waits for Enter. The text is in
// window 0's own colour: this screen sets none.
void ShowInstructions(App& app);

}  // namespace basket
