#include "screens/save_notices.h"

#include <string>
#include <vector>

#include "console/pc_colour.h"
#include "screens/coloured_text.h"
#include "screens/pop_up.h"
#include "screens/window_layout.h"

namespace basket {

namespace {

constexpr std::string_view kGoOn = "  Press ENTER to go on";
constexpr std::string_view kIndent = "  ";
constexpr std::string_view kPathEnd = " ;";
constexpr std::string_view kCut = "...";

std::string Counted(int count, std::string_view what) { return std::to_string(count) + " " + std::string(what); }

// A path too long for its row, with its middle cut: the folder it begins
// with and the file's name it ends with are what the user looks for.
std::string FittedPath(const std::string& path, std::size_t room) {
  if (path.size() <= room) return path;
  const std::size_t head = (room - kCut.size()) / 3;
  const std::size_t tail = room - kCut.size() - head;
  return path.substr(0, head) + std::string(kCut) + path.substr(path.size() - tail);
}

// On the row given, whatever rows a long text above took.
void WaitForEnter(Console& console, int row) {
  console.SetColour(pc::kWhite);
  console.GoTo(1, row);
  console.Write(kGoOn);
  console.WaitForLine();
}

// "your 2 changes were added to its version", "1 of your 3 changes was
// added", "its version was kept, not your change"; with no change of the
// user's, what they have now.
std::string YourChangesAdded(const MergeSummary& yours) {
  const int taken = yours.Taken();
  const std::string changes = yours.made == 1 ? "your change" : "your " + std::to_string(yours.made) + " changes";
  if (yours.made == 0) return "; you now have its version.";
  if (taken == 0) return "; its version was kept, not " + changes + ".";
  if (taken == yours.made) return "; " + changes + (taken == 1 ? " was" : " were") + " added to its version.";
  return "; " + std::to_string(taken) + " of " + changes + (taken == 1 ? " was" : " were") + " added to its version.";
}

// "1 added, 1 changed and 2 deleted", leaving out the noughts.
std::string Listed(const std::vector<std::string>& parts) {
  std::string listed;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) listed += i + 1 == parts.size() ? " and " : ", ";
    listed += parts[i];
  }
  return listed;
}

// What the file holds now, which of the user's changes are in it, and how
// many items were left out to stay within MaxItems.
std::string WhatWasSaved(const SaveReport& report) {
  const MergeSummary& yours = report.yours;
  std::string saved = "Saved: " + Counted(report.count, report.count == 1 ? "item" : "items");
  std::vector<std::string> parts;
  if (yours.added > 0) parts.push_back(Counted(yours.added, "added"));
  if (yours.changed > 0) parts.push_back(Counted(yours.changed, "changed"));
  if (yours.deleted > 0) parts.push_back(Counted(yours.deleted, "deleted"));
  if (!parts.empty()) saved += ", with " + Listed(parts) + " by you";
  if (yours.leftOut > 0) saved += "; " + Counted(yours.leftOut, yours.leftOut == 1 ? "item" : "items") + " left out";
  return saved + ".";
}

}  // namespace

TextRow ChangedMeanwhile(const StoreFile& store, std::string_view rest) {
  return {{pc::kYellow, store.FileName().str(), true},
          {pc::kWhite, " was changed by another program meanwhile" + std::string(rest)}};
}

void TellStoreMerged(App& app, const StoreFile& store, const SaveReport& report) {
  WindowText text(TextColumns(app, WinStoreChanged));
  text.AddParagraph(ChangedMeanwhile(store, YourChangesAdded(report.yours)));
  text.AddBlank();
  text.AddParagraph({{pc::kWhite, WhatWasSaved(report)}});
  text.AddBlank();
  text.AddRow({{pc::kWhite, std::string(kGoOn)}});
  const PopUpWindow popUp(app, WinStoreChanged, text.Rows());
  text.Write(app.console);
  app.console.WaitForLine();
}

void TellRedoCopyKept(App& app, const StoreFile& store, const std::filesystem::path& keptAt) {
  const PopUpWindow popUp(app, WinRedoCopyKept);
  Console& console = app.console;
  const std::string name = store.FileName().str();
  console.WriteLine();
  WritePieces(console, {{pc::kWhite, "  The last save of "}, {pc::kYellow, name},
                        {pc::kWhite, " was cut short and cannot be finished."}});
  console.WriteLine();
  console.WriteLine("  What it was saving is kept in");
  // The space before the semicolon keeps it apart from the path; the row
  // keeps a margin on the right as on the left.
  const std::size_t room =
      static_cast<std::size_t>(console.Window().Width()) - 2 * kIndent.size() - kPathEnd.size();
  WritePieces(console, {{pc::kWhite, kIndent}, {pc::kYellow, FittedPath(ShownOnScreen(keptAt), room)},
                        {pc::kWhite, kPathEnd}});
  console.WriteLine();
  WritePieces(console, {{pc::kWhite, kIndent}, {pc::kYellow, name}, {pc::kWhite, " is as it was."}});
  WaitForEnter(console, 7);
}

}  // namespace basket
