#pragma once
// What a save tells the user besides its own work, each in a pop-up that
// waits for Enter and then puts back the screen as it was: that the store had
// been changed by another program and the user's changes were added to its
// version, and that a save cut short cannot be finished (what it was saving
// is kept aside).

#include <filesystem>
#include <string_view>

#include "items/save_data_file.h"
#include "items/store_file.h"
#include "screens/app.h"
#include "screens/window_text.h"

namespace basket {

// Window 14, as high as its text: "  NAME was changed by another program
// meanwhile; your 2 changes were added to its version.", then one line of
// what was saved, in the numbers of the file: "  Saved: 4 items, with 1
// added and 1 changed by you."
void TellStoreMerged(App& app, const StoreFile& store, const SaveReport& report);

// Window 15: "  The last save of NAME was cut short and cannot be finished.",
// where what it was saving is kept (the path on row 4, its middle cut where
// it is too long for the row), and that the store is as it was.
void TellRedoCopyKept(App& app, const StoreFile& store, const std::filesystem::path& keptAt);

// "NAME was changed by another program meanwhile" and `rest`, the store's
// name as typed in yellow: how window 14 begins.
[[nodiscard]] TextRow ChangedMeanwhile(const StoreFile& store, std::string_view rest);

}  // namespace basket
