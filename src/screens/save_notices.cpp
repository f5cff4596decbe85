/*
 * Each notice opens a pop-up, writes its text from the top row down and blocks until Enter;
 * returning from the function then destroys the pop-up, which puts the screen back. The closing
 * prompt goes to a fixed row, so it does not depend on how the text above it wrapped.
 */
#include "screens/save_notices.h"

#include <string>

#include "console/pc_colour.h"
#include "screens/coloured_text.h"
#include "screens/pop_up.h"
#include "screens/window_layout.h"

namespace basket {

namespace {

constexpr std::string_view kGoOn = "  Press ENTER to go on";

std::string Counted(int count, std::string_view what) { return std::to_string(count) + " " + std::string(what); }

// On the row given, whatever rows a long text above took.
void WaitForEnter(Console& console, int row) {
  console.SetColour(pc::kWhite);
  console.GoTo(1, row);
  console.Write(kGoOn);
  console.WaitForLine();
}

}  // namespace

std::string StoreLabel(const StoreFile& store) { return store.FileName().str() + std::string(kDataFileExtension); }

void TellStoreMerged(App& app, const StoreFile& store, const MergeSummary& applied) {
  // A named local, so that it lives until the wait below is over; an unnamed temporary would close
  // the window before any text was written.
  const PopUpWindow popUp(app, WinStoreChanged);
  Console& console = app.console;
  console.WriteLine();
  WritePieces(console, {{pc::kWhite, "  "}, {pc::kYellow, StoreLabel(store)},
                        {pc::kWhite, " had been changed by another program."}});
  console.WriteLine();
  console.WriteLine("  This run's changes were applied to it as it was:");
  // The separators are part of the words passed in: 2 added, 0 changed and 1 deleted give "  2
  // added, 0 changed, 1 deleted."
  console.WriteLine("  " + Counted(applied.added, "added, ") + Counted(applied.changed, "changed, ") +
                    Counted(applied.deleted, "deleted."));
  WaitForEnter(console, 6);
}

void TellRedoCopyKept(App& app, const StoreFile& store, const std::filesystem::path& keptAt) {
  const PopUpWindow popUp(app, WinRedoCopyKept);
  Console& console = app.console;
  console.WriteLine();
  WritePieces(console, {{pc::kWhite, "  A redo copy that does not fit "}, {pc::kYellow, StoreLabel(store)},
                        {pc::kWhite, " was kept, not applied:"}});
  console.WriteLine();
  // The path in full, on two rows where it is long.
  console.SetColour(pc::kYellow);
  console.Write("  " + ShownOnScreen(keptAt));
  console.SetColour(pc::kWhite);
  // The path starts on row 3 and may run on to row 4, so this row is set outright instead of
  // following from the cursor.
  console.GoTo(1, 6);
  console.Write("  Look at it if you wish, then delete it.");
  WaitForEnter(console, 8);
}

}  // namespace basket
