#pragma once
// The message every entry screen shows when a list cannot take another item.

#include <string_view>

#include "console/console.h"

namespace basket {

// Clears the current window and says that the list holds MaxItems items, in
// light red on row 2; then writes nextStep in white on row 3 (what happens
// once the user presses Enter, such as "        Press ENTER to save it") and
// waits for Enter. The colour is white afterwards.
void ReportFullList(Console& console, std::string_view nextStep);

}  // namespace basket
