#pragma once
// While a load or a save waits for another program's lock on a store's file,
// for the few seconds it may take: a row of its own under the window in use
// (under a new list's window, over the bare screen of its save) says so, "Waiting to save Sample:
// another program has it open...", or "... is saving it..." where the holder
// has it for itself. The screen reaches the terminal only when the program
// reads a key, so the row is painted as soon as it is written, before the
// wait begins, with the cursor hidden; once the wait is over, the cells under
// it and the cursor are as they were before anything else is shown.

#include <optional>

#include "files/file_lock.h"
#include "items/store_file.h"
#include "screens/app.h"
#include "screens/hidden_cursor.h"
#include "screens/pop_up.h"

namespace basket {

enum class WaitingTo { kOpen, kSave };

// Lives as long as the load or the save it speaks for.
class WaitingLine {
 public:
  WaitingLine(App& app, const StoreFile& store, WaitingTo what) : app_(app), store_(store), what_(what) {}
  WaitingLine(const WaitingLine&) = delete;
  WaitingLine& operator=(const WaitingLine&) = delete;

  // For the load or the save to tell before each wait: shows the row, or
  // writes it again for the holder of this wait.
  [[nodiscard]] LockWaitNotice Notice();

 private:
  void Show(LockHolder holder);

  App& app_;
  const StoreFile& store_;
  WaitingTo what_;
  // The cursor comes back after the row has gone.
  std::optional<HiddenCursor> hidden_;
  std::optional<PopUpWindow> row_;
};

}  // namespace basket
