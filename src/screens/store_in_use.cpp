/*
 * Asks in a pop-up whether to wait for a store that another program holds; the caller's words say
 * what is waiting and what N does, and the caller acts on the answer.
 */
#include "screens/store_in_use.h"

#include "console/pc_colour.h"
#include "screens/hidden_cursor.h"
#include "screens/pop_up.h"
#include "screens/window_layout.h"
#include "screens/window_text.h"
#include "screens/yes_no_question.h"

namespace basket {

bool AskStoreInUse(App& app, const StoreFile& store, const InUseWords& words) {
  constexpr PopUpPlace kPlace = PopUpPlace::kOnTheWindowUnder;
  // The same place goes to the pop-up below, so the text is wrapped for the window it appears in.
  WindowText page(TextColumns(app, WinStoreInUse, kPlace));
  page.AddParagraph({{pc::kYellow, store.FileName().str(), true},
                     {pc::kWhite, " is in use by another program, so " + words.waits + "."}});
  page.AddParagraph({{pc::kWhite, words.ifNo}});
  page.AddBlank();
  page.AddRow({});
  const HiddenCursor hidden(app);
  const PopUpWindow popUp(app, WinStoreInUse, page.Rows(), kPlace);
  page.Write(app.console);
  return AskYesOrNo(app.console, "  Wait and try again?");
}

InUseWords LoadInUseWords() { return {"it cannot be opened yet", "N goes back to the store's name."}; }

}  // namespace basket
