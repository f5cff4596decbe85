#pragma once
// The step between the main menu and the work: the store's name, its data
// file, and the task of the chosen menu entry.

#include <optional>

#include "items/opened_data_file.h"
#include "items/store_file.h"
#include "screens/app.h"

namespace basket {

// Asks for the store in window 3 and, unless the user gives an empty name,
// runs the choice ('1' to '4') on it.
void SelectDataFile(App& app, char Choice);

// Loads the opened data file and runs the task of choices '1' to '3'; for '4'
// lets the user type the new store's list (no file is opened for it). Any
// choice but '4' without a file throws std::invalid_argument.
void OpenDataFile(App& app, char Choice, StoreFile& store, std::optional<OpenedDataFile> File);

}  // namespace basket
