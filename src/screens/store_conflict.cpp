#include "screens/store_conflict.h"

#include <string>
#include <string_view>

#include "console/key_choice.h"
#include "console/pc_colour.h"
#include "items/load_refusal.h"
#include "items/name_forms.h"
#include "screens/coloured_text.h"
#include "screens/pop_up.h"
#include "screens/save_notices.h"
#include "screens/window_layout.h"

namespace basket {

namespace {

constexpr std::string_view kChoiceIndent = "     (";
constexpr int kWhatRow = 4;
constexpr int kChoicesRow = 8;
constexpr int kPromptRow = 11;

std::string Trimmed(const ItemName& name) { return std::string(WithoutTrailingBlanks(name.view())); }

// "Milk, aisle 3", the name in yellow.
void WriteItem(Console& console, const ItemRec& item) {
  WritePieces(console, {{pc::kYellow, Trimmed(item.Name)}, {pc::kWhite, ", aisle " + std::to_string(item.Aisle)}});
}

// How many of the item's like the file holds, against those loaded.
void WriteWhatTheFileHolds(Console& console, const StoreConflict& conflict) {
  if (conflict.fileAlike == 0) {
    WritePieces(console, {{pc::kWhite, "  the file "}, {pc::kLightRed, "no longer"}, {pc::kWhite, " has it."}});
  } else {
    console.Write("  the file holds " + std::to_string(conflict.fileAlike) + " of the " +
                  std::to_string(conflict.loadedAlike) + " like it that were loaded.");
  }
  console.WriteLine();
}

void WriteItemConflict(Console& console, const StoreConflict& conflict) {
  if (conflict.kind == StoreConflict::Kind::kChangedHereGoneThere) {
    console.Write("  This run changed ");
    WriteItem(console, conflict.loaded);
    console.WriteLine(",");
    console.Write("  to ");
    WriteItem(console, conflict.here);
    console.WriteLine(";");
  } else {
    console.Write("  This run deleted ");
    WriteItem(console, conflict.loaded);
    console.WriteLine(";");
  }
  WriteWhatTheFileHolds(console, conflict);
}

void WriteOverCapacity(Console& console, const StoreConflict& conflict) {
  console.WriteLine("  With this run's changes applied, the list would hold");
  WritePieces(console, {{pc::kLightRed, "  " + std::to_string(MaxItems + conflict.excess)},
                        {pc::kWhite, " items, " + std::to_string(conflict.excess) + " more than the " +
                                         std::to_string(MaxItems) + " it can hold."}});
  console.WriteLine();
}

struct Choice {
  std::string_view key;
  std::string_view rest;
};

// The choices from row 8, the prompt on row 11; the key the user pressed.
char ReadChoice(Console& console, std::initializer_list<Choice> choices, std::string_view counter) {
  console.GoTo(1, kChoicesRow);
  std::string offered;
  for (const Choice& choice : choices) {
    WriteChoice(console, kChoiceIndent, pc::kYellow, choice.key, choice.rest);
    offered += choice.key;
  }
  console.GoTo(1, kPromptRow);
  console.SetColour(pc::kWhite);
  console.Write("  " + std::string(counter));
  console.GoTo(33, kPromptRow);
  console.Write("Your Selection --> ");
  return ReadAnswerAmong(console, offered);
}

// A fresh page of the window: the heading, the cursor on the row of what
// conflicts.
void StartPage(Console& console, const StoreFile& store) {
  console.SetColour(pc::kWhite);
  console.Clear();
  console.WriteLine();
  WritePieces(console, {{pc::kWhite, "  "}, {pc::kYellow, StoreLabel(store)},
                        {pc::kWhite, " was changed by another program meanwhile."}});
  console.GoTo(1, kWhatRow);
}

// None when the user leaves the file and this run's changes unsaved.
std::optional<SaveChoices> AskAboutUnloadable(Console& console, const StoreFile& store, LoadRefusal why,
                                              SaveChoices choices) {
  StartPage(console, store);
  console.WriteLine("  The file cannot be merged with this run's changes:");
  WritePieces(console, {{pc::kLightRed, "  " + RefusalReason(why, ReasonForm::kClause)}, {pc::kWhite, "."}});
  switch (ReadChoice(console,
                     {{"R", ")eplace it with this run's list"},
                      {"T", ")ry again, once it is mended elsewhere"},
                      {"L", ")eave it, and this run's changes unsaved"}},
                     "")) {
    case 'R':
      choices.replaceFile = true;
      return choices;
    case 'T':
      return choices;
    default:
      return std::nullopt;
  }
}

void AskAboutConflict(Console& console, const StoreFile& store, const StoreConflict& conflict, std::string_view counter,
                      SaveChoices& choices) {
  StartPage(console, store);
  switch (conflict.kind) {
    case StoreConflict::Kind::kChangedHereGoneThere:
      WriteItemConflict(console, conflict);
      choices.merge.keepThisRun[conflict.origin] =
          ReadChoice(console, {{"K", ")eep this run's change"}, {"L", ")eave the file as it is"}}, counter) == 'K';
      return;
    case StoreConflict::Kind::kDeletedHereUnclear:
      WriteItemConflict(console, conflict);
      choices.merge.keepThisRun[conflict.origin] =
          ReadChoice(console, {{"D", ")elete one of them as well"}, {"L", ")eave the file as it is"}}, counter) == 'D';
      return;
    case StoreConflict::Kind::kOverCapacity: {
      WriteOverCapacity(console, conflict);
      const std::string drop = ")rop this run's last additions, " + std::to_string(conflict.excess) + " of them";
      if (ReadChoice(console, {{"R", ")eplace the file's list with this run's"}, {"D", drop}}, counter) == 'R') {
        choices.replaceFile = true;
      } else {
        choices.merge.dropAdditionsPastCapacity = true;
      }
      return;
    }
  }
}

}  // namespace

std::optional<SaveChoices> AskAboutConflicts(App& app, const StoreFile& store, const StoreConflicts& conflicts,
                                             SaveChoices choices) {
  const PopUpWindow popUp(app, WinStoreChanged);
  Console& console = app.console;
  if (conflicts.Unloadable()) return AskAboutUnloadable(console, store, *conflicts.Unloadable(), std::move(choices));
  const std::vector<StoreConflict>& all = conflicts.Conflicts();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const std::string counter = "Conflict " + std::to_string(i + 1) + " of " + std::to_string(all.size());
    AskAboutConflict(console, store, all[i], counter, choices);
    if (choices.replaceFile) break;  // nothing else of the file counts
  }
  return choices;
}

}  // namespace basket
