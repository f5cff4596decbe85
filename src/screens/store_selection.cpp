#include "screens/store_selection.h"

#include <stdexcept>
#include <string>

#include "console/pc_colour.h"
#include "items/load_data_file.h"
#include "items/load_refusal.h"
#include "screens/aisle_listing.h"
#include "screens/coloured_text.h"
#include "screens/editing_menu.h"
#include "screens/new_list.h"
#include "screens/save_notices.h"
#include "screens/save_with_retry.h"
#include "screens/shopping_list.h"
#include "screens/store_in_use.h"
#include "screens/waiting_line.h"
#include "screens/window_layout.h"

namespace basket {

namespace {

constexpr char kCreateNewList = '4';

void WritePrompt(Console& console) {
  console.Clear();
  console.WriteLine();
  console.SetColour(pc::kWhite);
  console.WriteLine("    Enter the Name of the DataFile to be Used");
  console.WriteLine("    (Ex : Sample not Sample.Dat : ");
  console.GoTo(35, 3);
}

constexpr std::string_view kPressEnter = "Press ENTER";

// Under the prompt, in light red, until the user presses Enter.
void TellWhyNotLoaded(Console& console, const std::string& text) {
  console.GoTo(1, 4);
  console.SetColour(pc::kLightRed);
  console.Write(text);
  console.SetColour(pc::kWhite);
  console.Write(kPressEnter);
  console.WaitForLine();
}

// A file the lists cannot hold is not loaded at all: loading part of it and
// saving later would silently drop the rest.
void RefuseUnloadableFile(Console& console, LoadRefusal refusal) {
  TellWhyNotLoaded(console, "    " + RefusalReason(refusal, ReasonForm::kNote) + ": cannot load. ");
}

// A file that is there but cannot be read, or that a save cut short left half
// written, says why: it is no missing store. The reason is cut to the row,
// which must not wrap.
void TellLoadFailed(Console& console, const std::string& reason) {
  const std::size_t room = static_cast<std::size_t>(console.Window().Width()) - 4 - 2 - kPressEnter.size();
  TellWhyNotLoaded(console, "    " + reason.substr(0, room) + ". ");
}

// The store's file read whole, as TryOpenDataFile reads it, with a row that
// says so while it waits for another program's save.
std::optional<OpenedDataFile> OpenShowingAnyWait(App& app, const StoreFile& store, OpenFailure* failure) {
  WaitingLine waiting(app, store, WaitingTo::kOpen);
  return TryOpenDataFile(store, app.files, failure, waiting.Notice());
}

// What the store's file holds now, as the user agrees to replace it; none
// where it cannot be read (the save then asks again, once it has read it).
std::optional<FileContent> ContentNow(App& app, const StoreFile& store) {
  const std::optional<OpenedDataFile> file = OpenShowingAnyWait(app, store, nullptr);
  if (!file) return std::nullopt;
  return FileContent{std::string(file->Bytes()), file->IsTooLarge()};
}

// A new list replaces the whole of a store's file: asked on the row under the
// typed name before anything else happens. The file is what the user agrees
// to replace; the save replaces no other unasked.
bool AgreeToReplace(App& app, StoreFile& store) {
  if (!HasDataFile(store)) {
    store.SetBaseline(StoreBaseline::AgreedToReplace(std::nullopt));
    return true;
  }
  app.console.GoTo(1, 4);
  if (!ConfirmReplacing(app.console)) return false;
  // Answered, the question goes: reading the file may wait, with the screen
  // shown meanwhile.
  BlankRow(app.console, 4);
  store.SetBaseline(StoreBaseline::AgreedToReplace(ContentNow(app, store)));
  return true;
}

// The store's file read whole for a load; none (the prompt asks again) where
// it cannot be, once the user has been told why, or where it stays in use and
// the user does not try again.
std::optional<OpenedDataFile> OpenForLoading(App& app, const StoreFile& store) {
  for (;;) {
    OpenFailure failure;
    std::optional<OpenedDataFile> file = OpenShowingAnyWait(app, store, &failure);
    if (file) return file;
    if (!failure.inUse) {
      TellLoadFailed(app.console, failure.reason);
      return std::nullopt;
    }
    if (!AskStoreInUse(app, store, LoadInUseWords())) return std::nullopt;
  }
}

}  // namespace

void SelectDataFile(App& app, char Choice) {
  Console& console = app.console;
  ResetScreen(app);
  app.windows.OpenWindow(WinInputFilename);
  StoreName FileName;
  std::optional<StoreFile> store;
  std::optional<OpenedDataFile> file;
  for (;;) {
    WritePrompt(console);
    console.SetColour(pc::kYellow);
    FileName = console.ReadLine(kStoreNameLength);
    if (FileName.empty()) break;
    if (Choice == kCreateNewList) {
      store = ResolveStoreFile(FileName, StoreFileUse::kCreating, app.storeFolder);
      // No store: a name that would put the file outside the folder, or one
      // whose file is something no data file can replace.
      if (!store) continue;
      if (AgreeToReplace(app, *store)) break;
      continue;
    }
    store = ResolveStoreFile(FileName, StoreFileUse::kReading, app.storeFolder);
    if (store) file = OpenForLoading(app, *store);
    if (!file) continue;
    if (file->KeptRedoCopy()) TellRedoCopyKept(app, *store, *file->KeptRedoCopy());
    const std::optional<LoadRefusal> refusal = RefusalOf(*file);
    if (!refusal) break;
    file.reset();
    RefuseUnloadableFile(console, *refusal);
  }
  app.windows.CloseWindow(WinInputFilename);
  if (!FileName.empty()) OpenDataFile(app, Choice, *store, std::move(file));
}

void OpenDataFile(App& app, char Choice, StoreFile& store, std::optional<OpenedDataFile> File) {
  if (Choice == kCreateNewList) {
    CreateNewList(app, store);
    return;
  }
  if (!File) {
    throw std::invalid_argument("OpenDataFile: choice " + std::string(1, Choice) + " without an opened data file");
  }
  int MasterCount = 0;
  // What every save of the choice compares the file with.
  store.SetBaseline(StoreBaseline::Loaded(std::string(File->Bytes())));
  LoadDataFile(std::move(*File), app.lists.MasterList, MasterCount);
  switch (Choice) {
    case '1':
      EnterShoppingList(app, MasterCount, app.lists.MasterList, store);
      break;
    case '2':
      SortByAisle(app, MasterCount, app.lists.MasterList);
      break;
    case '3': {
      bool EditingDone = false;
      while (!EditingDone) EditingMenu(app, EditingDone, MasterCount, store);
      break;
    }
    default:
      break;
  }
}

}  // namespace basket
