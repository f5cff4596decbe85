#include "screens/shopping_list.h"

#include <string>
#include <string_view>

#include "console/key_choice.h"
#include "console/pc_colour.h"
#include "items/item_lookup.h"
#include "items/name_forms.h"
#include "screens/aisle_listing.h"
#include "screens/coloured_text.h"
#include "screens/entry_prompts.h"
#include "screens/full_list_message.h"
#include "screens/save_with_retry.h"
#include "screens/window_layout.h"

namespace basket {

namespace {

constexpr std::string_view kEntryPrompt = "          ITEM : ";
constexpr std::string_view kClosingPrompt = "  Press ENTER to view processed list";
// What follows the full-list message on each screen that can meet it.
constexpr std::string_view kShoppingListFull = "        Press ENTER to find aisles";
constexpr std::string_view kStoreListFull = "        Nothing added. Press ENTER";

// What the entry, the lookup and the two actions on a questionable item share
// during one run.
struct ShoppingRun {
  App& app;
  int& MasterCount;
  ItemList& MasterList;
  StoreFile& store;
  ItemList& ShoppingList;
  int ShoppingCount = 0;
  // The item the questionable-item loop examines; CorrectItem steps it back so
  // that the same item is examined again.
  int current = 0;
};

std::int16_t AisleInMaster(const ShoppingRun& run, const ItemName& name) {
  return LookUpAisle(run.MasterList, run.MasterCount, name);
}

// Names typed one a line until an empty line. The list holds MaxItems names:
// a name typed beyond them is refused and ends the entry as an empty line would.
void ReadShoppingItems(ShoppingRun& run) {
  Console& console = run.app.console;
  for (;;) {
    console.Clear();
    console.WriteLine();
    WritePrompt(console, kEntryPrompt);
    const std::string entry = ReadName(console);
    if (entry.empty()) return;
    if (run.ShoppingCount >= MaxItems) {
      ReportFullList(console, kShoppingListFull);
      return;
    }
    ++run.ShoppingCount;
    run.ShoppingList[run.ShoppingCount].Name = entry;
  }
}

// Window 6 is current again after an action's own window, cleared, with the
// next output on its row 2.
void ReturnToQuestionableWindow(ShoppingRun& run) {
  run.app.windows.SelectWindow(WinQuestionable);
  run.app.console.Clear();
  run.app.console.WriteLine();
}

// What became of a questionable item: settled, or to be examined again (under
// its corrected name, or as it was).
enum class Settling { kDone, kExamineAgain };

// The item appended to MasterList and saved; where the user drops it rather
// than wait for the store, it is taken off again and stays questionable.
Settling SaveTheAddition(ShoppingRun& run, ItemRec& item, std::int16_t aisle) {
  ++run.MasterCount;
  run.MasterList[run.MasterCount] = ItemRec{item.Name, aisle};
  const SaveOutcome outcome =
      SaveWithRetry(run.app, run.store, run.MasterList, run.MasterCount, UnsavedWork::TypedItems(1));
  run.MasterCount = outcome.count;
  if (outcome.dropped) {
    --run.MasterCount;
    return Settling::kExamineAgain;
  }
  item.Aisle = aisle;
  return Settling::kDone;
}

// A store whose list is full takes no new item: nothing is added or saved and
// the item keeps aisle 0.
Settling AddToMaster(ShoppingRun& run) {
  Console& console = run.app.console;
  WindowManager& windows = run.app.windows;
  ItemRec& item = run.ShoppingList[run.current];
  windows.OpenWindow(WinItemAddition);
  Settling settled = Settling::kDone;
  if (run.MasterCount >= MaxItems) {
    // Shown while the message waits for Enter, as at the other full lists.
    windows.SetCursorHidden(false);
    ReportFullList(console, kStoreListFull);
    windows.CloseWindow(WinItemAddition);
  } else {
    console.Clear();
    console.WriteLine();
    WritePrompt(console, kItemPrompt);
    console.WriteLine(item.Name);
    WritePrompt(console, kAislePrompt);
    windows.SetCursorHidden(false);
    const std::int16_t aisle = ReadAisleNumber(console);
    PadName(item.Name);
    windows.CloseWindow(WinItemAddition);
    // A failed save is reported in window 6, which is cleared after it anyway.
    windows.SelectWindow(WinQuestionable);
    settled = SaveTheAddition(run, item, aisle);
  }
  ReturnToQuestionableWindow(run);
  return settled;
}

Settling CorrectItem(ShoppingRun& run) {
  ItemRec& item = run.ShoppingList[run.current];
  run.app.windows.OpenWindow(WinItemCorrection);
  run.app.console.Clear();
  run.app.console.WriteLine();
  const std::string entry = ReadItemName(run.app.console);
  if (!entry.empty()) {
    item.Name = entry;
    item.Aisle = AisleInMaster(run, item.Name);
  }
  run.app.windows.CloseWindow(WinItemCorrection);
  ReturnToQuestionableWindow(run);
  return Settling::kExamineAgain;
}

void ShowQuestionableItem(Console& console, const ItemRec& item) {
  console.Clear();
  console.WriteLine();
  console.SetColour(pc::kLightRed);
  console.Write("           ");
  console.WriteLine(item.Name);
  console.WriteLine();
  constexpr std::string_view kIndent = "           (";
  WriteChoice(console, kIndent, pc::kYellow, "A", ")dd to Master");
  WriteChoice(console, kIndent, pc::kYellow, "E", ")dit Item");
  WriteChoice(console, kIndent, pc::kYellow, "I", ")gnore");
}

Settling SettleQuestionableItem(ShoppingRun& run) {
  ShowQuestionableItem(run.app.console, run.ShoppingList[run.current]);
  run.app.windows.SetCursorHidden(true);
  switch (ReadKeyAmong(run.app.console, "AEI")) {
    case 'A':
      return AddToMaster(run);
    case 'E':
      return CorrectItem(run);
    default:
      return Settling::kDone;  // Ignore: the item keeps aisle 0 and is not listed
  }
}

void WriteNone(Console& console) {
  console.WriteLine();
  console.SetColour(pc::kLightRed);
  console.WriteLine("                None");
  console.SetColour(pc::kWhite);
  console.WriteLine();
}

void LookUpAisles(ShoppingRun& run) {
  Console& console = run.app.console;
  WindowManager& windows = run.app.windows;
  ResetScreen(run.app);
  // Items added later in the run are padded again; the comparison trims them.
  TrimNames(run.MasterList, run.MasterCount);
  for (int i = 1; i <= run.ShoppingCount; ++i) {
    ItemRec& item = run.ShoppingList[i];
    item.Aisle = AisleInMaster(run, item.Name);
  }
  windows.OpenWindow(WinQuestionable);
  bool anyQuestionable = false;
  for (run.current = 1; run.current <= run.ShoppingCount; ++run.current) {
    // A corrected name that is still not found is questionable again.
    while (run.ShoppingList[run.current].Aisle == 0) {
      anyQuestionable = true;
      if (SettleQuestionableItem(run) == Settling::kDone) break;
    }
  }
  if (!anyQuestionable) WriteNone(console);
  console.SetColour(pc::kWhite);
  console.Write(kClosingPrompt);
  windows.SetCursorHidden(true);
  console.WaitForLine();
  SortByAisle(run.app, run.ShoppingCount, run.ShoppingList);
  windows.CloseWindow(WinQuestionable);
  windows.SetCursorHidden(false);
}

}  // namespace

void EnterShoppingList(App& app, int& MasterCount, ItemList& MasterList, StoreFile& store) {
  ShoppingRun run{app, MasterCount, MasterList, store, app.lists.ShoppingList};
  ResetScreen(app);
  app.windows.OpenWindow(WinShoppingEntry);
  ReadShoppingItems(run);
  app.windows.CloseWindow(WinShoppingEntry);
  if (run.ShoppingCount > 0) LookUpAisles(run);
}

}  // namespace basket
