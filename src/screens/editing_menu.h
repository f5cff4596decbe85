#pragma once

#include <cstdint>

#include "items/store_file.h"
#include "screens/app.h"

namespace basket {

// The editing menu. Not written yet: it ends the editing loop at once,
// showing nothing and leaving the data file as it is.
void EditingMenu(App& app, bool& EditingDone, std::int16_t& MasterCount, const StoreFile& FileName);

}  // namespace basket
