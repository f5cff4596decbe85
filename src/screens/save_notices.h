#pragma once
// What a save tells the user besides its own work, each in a pop-up that
// waits for Enter and then puts back the screen as it was: that the store had
// been changed by another program and this run's changes were applied to it,
// and that a save cut short cannot be finished (its redo copy did not fit the
// file, and was kept aside).

#include <filesystem>

#include "items/store_file.h"
#include "items/store_merge.h"
#include "screens/app.h"

namespace basket {

// Window 14: "  NAME.DAT had been changed by another program.", then what
// this run's changes were.
void TellStoreMerged(App& app, const StoreFile& store, const MergeSummary& applied);

// Window 15: "  The last save of NAME was cut short and cannot be finished.",
// where what it was saving is kept (the path on row 4, its middle cut where
// it is too long for the row), and that the store is as it was.
void TellRedoCopyKept(App& app, const StoreFile& store, const std::filesystem::path& keptAt);

// The store's file as the screens name it: the name as typed, and ".DAT".
[[nodiscard]] std::string StoreLabel(const StoreFile& store);

}  // namespace basket
