#pragma once

#include "screens/app.h"

namespace basket {

// The instructions pages. Not written yet: returns at once, showing nothing.
void ShowInstructions(App& app);

}  // namespace basket
