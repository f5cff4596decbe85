#include "screens/save_notices.h"

#include <string>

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

}  // namespace

std::string StoreLabel(const StoreFile& store) { return store.FileName().str() + std::string(kDataFileExtension); }

void TellStoreMerged(App& app, const StoreFile& store, const MergeSummary& applied) {
  const PopUpWindow popUp(app, WinStoreChanged);
  Console& console = app.console;
  console.WriteLine();
  WritePieces(console, {{pc::kWhite, "  "}, {pc::kYellow, StoreLabel(store)},
                        {pc::kWhite, " had been changed by another program."}});
  console.WriteLine();
  console.WriteLine("  This run's changes were applied to it as it was:");
  console.WriteLine("  " + Counted(applied.added, "added, ") + Counted(applied.changed, "changed, ") +
                    Counted(applied.deleted, "deleted."));
  WaitForEnter(console, 6);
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
