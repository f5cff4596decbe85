#include "screens/aisle_listing.h"

#include <cstddef>
#include <string>

#include "console/key_choice.h"
#include "console/pc_colour.h"
#include "items/aisle_sort.h"
#include "items/listing_layout.h"
#include "items/name_forms.h"
#include "items/printed_listing.h"
#include "screens/coloured_text.h"
#include "screens/outside_text.h"
#include "screens/window_layout.h"

namespace basket {

namespace {

constexpr int kScreenPageFull = 25;

// 'S' for the screen or 'P' for the printer.
char AskForViewer(App& app) {
  Console& console = app.console;
  ResetScreen(app);
  app.windows.OpenWindow(WinViewerSelection);
  console.WriteLine();
  WritePieces(console, {{pc::kWhite, "  Output to ("},
                        {pc::kYellow, "S"},
                        {pc::kWhite, ")creen or ("},
                        {pc::kYellow, "P"},
                        {pc::kWhite, ")rinter?"}});
  app.windows.SetCursorHidden(true);
  const char viewer = ReadKeyAmong(console, "SP");
  app.windows.CloseWindow(WinViewerSelection);
  return viewer;
}

void WaitForEnter(Console& console) {
  console.GoTo(70, 25);
  console.SetColour(pc::kWhite);
  console.Write("<ENTER>");
  console.WaitForLine();
}

void StartScreenPage(Console& console) {
  console.Clear();
  console.SetColour(pc::kWhite);
  console.WriteLine(listing::TitleLine());
  console.WriteLine();
  console.WriteLine(listing::kColumnHeads);
  console.WriteLine(listing::kRule);
}

void ListOnScreen(Console& console, const ItemList& list, int count) {
  int row = kScreenPageFull;
  // Whether the page shows items the user has not yet been given time to read.
  bool unread = false;
  for (int i = 1; i <= count; ++i) {
    if (row >= kScreenPageFull) {
      StartScreenPage(console);
      row = listing::kFirstItemLine;
    }
    const ItemRec& item = list[i];
    if (item.Aisle == 0) continue;
    console.SetColour(pc::kYellow);
    console.GoTo(listing::kNameColumn, row);
    console.Write(item.Name);
    console.SetColour(pc::kWhite);
    console.Write(listing::DotsAfter(item.Name));
    console.SetColour(pc::kYellow);
    console.WriteNumber(item.Aisle);
    console.WriteLine();
    ++row;
    unread = true;
    if (listing::EndsAisleGroup(list, count, i)) ++row;
    if (row >= kScreenPageFull || i == count) {
      WaitForEnter(console);
      unread = false;
    }
  }
  // A list that ends in items without an aisle would otherwise clear its last
  // page before anyone could read it.
  if (unread) WaitForEnter(console);
}

// The reason is cut to fit the row: a line of the full 80 columns would wrap
// the cursor onto the next row before its line end.
void ReportPrinterFault(Console& console, const PrinterFault& fault) {
  constexpr std::size_t kLongestLine = 79;
  const std::string start = "    Printer error " + std::to_string(fault.code) + " (";
  const std::string reason = CodePageText(fault.reason, kLongestLine - start.size() - 1);
  console.Clear();
  console.GoTo(1, 12);
  console.SetColour(pc::kLightRed);
  console.WriteLine(start + reason + ")");
  console.SetColour(pc::kWhite);
  console.Write(fault.partlyPrinted ? "    The printout may be incomplete. Press ENTER"
                                    : "    The list was not printed. Press ENTER");
  console.WaitForLine();
}

void ListOnPrinter(App& app, const ItemList& list, int count) {
  PrinterFault fault;
  if (!app.printer.Print(PrintedListing(list, count), fault)) ReportPrinterFault(app.console, fault);
}

// Each key that is not offered writes the prompt again on the next row, which
// scrolls the window once its three rows are used.
bool AskToViewAgain(App& app) {
  Console& console = app.console;
  console.Clear();
  app.windows.OpenWindow(WinViewAgain);
  const auto writePrompt = [&console] {
    console.WriteLine();
    WritePieces(console, {{pc::kWhite, " View List Again ["}, {pc::kYellow, "Y"}, {pc::kWhite, "/"}, {pc::kYellow, "N"}, {pc::kWhite, "]"}});
  };
  writePrompt();
  const char answer = ReadKeyAmong(console, "YN", writePrompt);
  app.windows.CloseWindow(WinViewAgain);
  return answer == 'Y';
}

}  // namespace

void SortByAisle(App& app, int Count, ItemList& list) {
  SortItemsByAisle(list, Count);
  OutputList(app, list, Count);
}

void OutputList(App& app, ItemList& list, int Count) {
  do {
    const char viewer = AskForViewer(app);
    TrimNames(list, Count);
    // The listing and the printer fault are written on window 0 in colours of
    // their own. Window 0 gets its colour back after them, so that the screens
    // that follow look as they would in a fresh run.
    const std::uint8_t windowZeroColour = app.console.TextAttr();
    if (viewer == 'S') {
      ListOnScreen(app.console, list, Count);
    } else {
      ListOnPrinter(app, list, Count);
    }
    app.console.SetTextAttr(windowZeroColour);
  } while (AskToViewAgain(app));
  app.windows.SetCursorHidden(false);
}

}  // namespace basket
