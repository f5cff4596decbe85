/*
 * Asks inside a pop-up that lasts until the function returns, so the answer is read before it
 * closes.
 */
#include "screens/store_in_use.h"

#include "screens/pop_up.h"
#include "screens/window_layout.h"
#include "screens/yes_no_question.h"

namespace basket {

bool AskStoreInUse(App& app) {
  const PopUpWindow popUp(app, WinStoreInUse);
  app.console.GoTo(1, 2);
  return AskYesOrNo(app.console, " The store is in use; try again?");
}

}  // namespace basket
