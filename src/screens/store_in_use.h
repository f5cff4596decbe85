#pragma once
// The question a load or a save asks when another program holds the store's
// file locked for the whole wait: in a pop-up over the screen, which comes
// back as it was. No lock is held while it waits.

#include "screens/app.h"

namespace basket {

// " The store is in use; try again? [Y/N]" in window 16. True for Y.
[[nodiscard]] bool AskStoreInUse(App& app);

}  // namespace basket
