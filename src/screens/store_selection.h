#pragma once
// The step between the main menu and the work: the store's name, its data
// file, and the task of the chosen menu entry.

#include "screens/app.h"

namespace basket {

void SelectDataFile(App& app, char Choice);

}  // namespace basket
