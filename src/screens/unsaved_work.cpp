/*
 * Words what giving up a save would cost, from the number of items typed and whether the changes
 * stay in memory, for the question about a store in use and for the pop-up before a drop.
 */
#include "screens/unsaved_work.h"

#include <string>

#include "console/pc_colour.h"
#include "screens/hidden_cursor.h"
#include "screens/pop_up.h"
#include "screens/window_layout.h"
#include "screens/window_text.h"
#include "screens/yes_no_question.h"

namespace basket {

namespace {

// "the item you typed", "the 3 items you typed".
std::string TheItemsTyped(int items) {
  return items == 1 ? "the item you typed" : "the " + std::to_string(items) + " items you typed";
}

std::string_view ThemOrIt(int items) { return items == 1 ? "it" : "them"; }

}  // namespace

InUseWords UnsavedWork::WhenInUse() const {
  // Tested first: changes kept in memory also have a typed count of 0 and would otherwise be
  // called an empty list.
  if (kept_) return {"your changes cannot be saved yet", "N keeps them unsaved for now."};
  if (typed_ == 0) return {"your empty list cannot be saved yet", "N leaves it unsaved."};
  return {TheItemsTyped(typed_) + " cannot be saved yet",
          "N asks whether to drop " + std::string(ThemOrIt(typed_)) + "."};
}

bool UnsavedWork::AgreeToDrop(App& app) const {
  constexpr PopUpPlace kPlace = PopUpPlace::kOnTheWindowUnder;
  const std::string them(ThemOrIt(typed_));
  WindowText page(TextColumns(app, WinNotSaved, kPlace));
  page.AddParagraph(
      {{pc::kWhite, "Not saved yet: " + TheItemsTyped(typed_) + ". N tries again to save " + them + "."}});
  page.AddBlank();
  // Holds a row for the question: writing the page leaves the cursor at its start, and the
  // window's height counts it.
  page.AddRow({});
  const HiddenCursor hidden(app);
  const PopUpWindow popUp(app, WinNotSaved, page.Rows(), kPlace);
  page.Write(app.console);
  return AskYesOrNo(app.console, "  Drop " + them + "?");
}

}  // namespace basket
