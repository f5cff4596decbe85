#include "screens/aisle_listing.h"

#include <string>
#include <string_view>

#include "base/line_end.h"
#include "console/key_choice.h"
#include "console/pc_colour.h"
#include "items/aisle_sort.h"
#include "items/name_forms.h"
#include "program_version.h"
#include "screens/coloured_text.h"
#include "screens/window_layout.h"

namespace basket {

namespace {

// The layout both listings share.
std::string TitleLine() { return "                             Basketnavigator v" + std::string(kProgramVersion); }
constexpr std::string_view kColumnHeads = "                             Item           Aisle";
constexpr std::string_view kRule = "                             --------------------";
constexpr std::string_view kFormFeed = "\f";
constexpr int kNameColumn = 30;
constexpr int kNameAndDots = 17;

constexpr int kScreenPageFull = 25;
constexpr int kPrinterPageFull = 50;
constexpr int kFirstItemLine = 5;

std::string DotsAfter(std::string_view name) {
  return std::string(static_cast<std::size_t>(kNameAndDots - static_cast<int>(name.size())), '.');
}

// An aisle group ends after item i when the next item of the list, listed or
// not, has another aisle. The list's last item is followed by nothing.
bool EndsAisleGroup(const ItemList& list, std::int16_t count, int i) {
  return i < count && list[i + 1].Aisle != list[i].Aisle;
}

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
  console.WriteLine(TitleLine());
  console.WriteLine();
  console.WriteLine(kColumnHeads);
  console.WriteLine(kRule);
}

void ListOnScreen(Console& console, const ItemList& list, std::int16_t count) {
  int row = kScreenPageFull;
  // Whether the page shows items the user has not yet been given time to read.
  bool unread = false;
  for (int i = 1; i <= count; ++i) {
    if (row >= kScreenPageFull) {
      StartScreenPage(console);
      row = kFirstItemLine;
    }
    const ItemRec& item = list[i];
    if (item.Aisle == 0) continue;
    console.SetColour(pc::kYellow);
    console.GoTo(kNameColumn, row);
    console.Write(item.Name);
    console.SetColour(pc::kWhite);
    console.Write(DotsAfter(item.Name));
    console.SetColour(pc::kYellow);
    console.WriteNumber(item.Aisle);
    console.WriteLine();
    ++row;
    unread = true;
    if (EndsAisleGroup(list, count, i)) ++row;
    if (row >= kScreenPageFull || i == count) {
      WaitForEnter(console);
      unread = false;
    }
  }
  // A list that ends in items without an aisle would otherwise clear its last
  // page before anyone could read it.
  if (unread) WaitForEnter(console);
}

void ReportPrinterFault(Console& console, const PrinterFault& fault) {
  console.Clear();
  console.GoTo(1, 12);
  console.SetColour(pc::kLightRed);
  console.WriteLine("    Printer error " + std::to_string(fault.code) + " (" + fault.reason + ")");
  console.SetColour(pc::kWhite);
  console.Write(fault.partlyPrinted ? "    The printout may be incomplete. Press ENTER"
                                    : "    The list was not printed. Press ENTER");
  console.WaitForLine();
}

void ListOnPrinter(App& app, const ItemList& list, std::int16_t count) {
  app.printer.Send(PrintedListing(list, count));
  PrinterFault fault;
  if (!app.printer.EndPrintout(fault)) ReportPrinterFault(app.console, fault);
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

std::string PrintedListing(const ItemList& list, std::int16_t count) {
  std::string out;
  const auto line = [&out](std::string_view text) {
    out += text;
    out += kLineEnd;
  };
  int printed = kPrinterPageFull;
  for (int i = 1; i <= count; ++i) {
    if (printed >= kPrinterPageFull) {
      out += kFormFeed;
      line("");
      line(TitleLine());
      line("  ");
      line(kColumnHeads);
      line(kRule);
      printed = kFirstItemLine;
    }
    const ItemRec& item = list[i];
    if (item.Aisle == 0) continue;
    line(std::string(kNameColumn - 1, ' ') + item.Name.str() + DotsAfter(item.Name) + std::to_string(item.Aisle));
    ++printed;
    if (EndsAisleGroup(list, count, i)) {
      line(" ");
      ++printed;
    }
  }
  return out;
}

void SortByAisle(App& app, std::int16_t Count, ItemList& list) {
  SortItemsByAisle(list, Count);
  OutputList(app, list, Count);
}

void OutputList(App& app, ItemList& list, std::int16_t Count) {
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
