/*
 * Turns the conflicts a save met into pages of window 14, and the keys pressed there into
 * SaveChoices. AskAboutConflicts asks either the one question about a file that can't be loaded or
 * one question for each conflict, in their order. A page is first built whole as WindowText,
 * because its number of rows sets the height of the pop-up that then shows it. Nothing is saved
 * here: SaveWithRetry hands the returned choices to its next attempt, which may throw further
 * conflicts and come back with those choices.
 */
#include "screens/store_conflict.h"

#include <string>
#include <string_view>

#include "console/key_choice.h"
#include "console/pc_colour.h"
#include "items/load_refusal.h"
#include "items/name_forms.h"
#include "screens/pop_up.h"
#include "screens/save_notices.h"
#include "screens/window_layout.h"
#include "screens/window_text.h"
#include "screens/yes_no_question.h"

namespace basket {

namespace {

constexpr std::string_view kChoiceIndent = "     ";
constexpr std::string_view kChoiceHanging = "       ";
// Counted from 1, so the text before the prompt is padded to 32 characters.
constexpr std::size_t kSelectionColumn = 33;

// Names may be padded for the data file; without the trim the blanks would stand between the name
// and ", aisle".
std::string NameOf(const ItemRec& item) { return std::string(WithoutTrailingBlanks(item.Name.view())); }

// "Milk B, aisle 4": the name in yellow, neither it nor "aisle 4" broken.
void AddItem(TextRow& text, const ItemRec& item) {
  text.push_back({pc::kYellow, NameOf(item), true});
  text.push_back({pc::kWhite, ", "});
  text.push_back({pc::kWhite, "aisle " + std::to_string(item.Aisle), true});
}

std::string Plural(int count, std::string_view one, std::string_view more) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : more);
}

// "Apricots, Basil and 12 more", the names in yellow.
void AddNames(TextRow& text, const std::vector<ItemRec>& items) {
  constexpr std::size_t kNamed = 2;
  // Three items are all named, since "and 1 more" would only stand in for the last name. With 14
  // items two are named and 12 counted; with 3 the row reads "A, B and C".
  const std::size_t named = items.size() == kNamed + 1 ? items.size() : std::min(items.size(), kNamed);
  for (std::size_t i = 0; i < named; ++i) {
    // The " and " goes before the last of all the items, not the last one named: of 14, the second
    // name still follows a comma, and the " and " comes with the count.
    if (i > 0) text.push_back({pc::kWhite, i + 1 == items.size() ? " and " : ", "});
    text.push_back({pc::kYellow, NameOf(items[i]), true});
  }
  if (named < items.size()) text.push_back({pc::kWhite, " and " + std::to_string(items.size() - named) + " more"});
}

// A choice row: the words around the hot letter, which is yellow.
TextRow Choice(std::string_view before, char key, std::string_view after) {
  // Choice("Keep ", 'Y', "ours: ") reads "Keep (Y)ours: ".
  return {{pc::kWhite, std::string(before) + "("}, {pc::kYellow, std::string(1, key)}, {pc::kWhite, ")" + std::string(after)}};
}

void AddChoice(WindowText& page, const TextRow& choice) { page.AddParagraph(choice, kChoiceIndent, kChoiceHanging); }

// The last row: the counter where there is one, the prompt in column 33.
void AddSelectionPrompt(WindowText& page, std::string_view counter) {
  std::string row = "  " + std::string(counter);
  // "  Conflict 1 of 2" has 17 characters and gets 15 blanks; an empty counter leaves a row of
  // blanks before the prompt.
  row.resize(kSelectionColumn - 1, ' ');
  page.AddRow({{pc::kWhite, row + "Your Selection --> "}});
}

// The page in window 14, made as high as its text; the key the user chose.
char ChooseOnPage(App& app, const WindowText& page, std::string_view offered) {
  // The pop-up lasts until the key is read, as the answer is taken before the local object is
  // destroyed.
  const PopUpWindow popUp(app, WinStoreChanged, page.Rows());
  page.Write(app.console);
  return ReadAnswerAmong(app.console, offered);
}

// Like ChooseOnPage, but the question is written after the page, so the page must end with an
// empty row for it.
bool AnswerOnPage(App& app, const WindowText& page, std::string_view question) {
  const PopUpWindow popUp(app, WinStoreChanged, page.Rows());
  page.Write(app.console);
  return AskYesOrNo(app.console, question);
}

WindowText StartPage(const App& app, const StoreFile& store, std::string_view headingEnd) {
  WindowText page(TextColumns(app, WinStoreChanged));
  page.AddParagraph(ChangedMeanwhile(store, headingEnd));
  page.AddBlank();
  return page;
}

// What the other program did to the item, after "Meanwhile ".
void AddWhatHappenedElsewhere(TextRow& text, const StoreConflict& conflict) {
  // Tested first, since among items that were alike when loaded no single one can be named as
  // changed. With alike 3 and alikeGone 1: "1 of the 3 items Milk, aisle 3, was changed or deleted
  // elsewhere, and which one cannot be told."
  if (conflict.alike != 0) {
    const bool one = conflict.alikeGone == 1;
    text.push_back({pc::kWhite, std::to_string(conflict.alikeGone) + " of the " + std::to_string(conflict.alike) +
                                    " items "});
    AddItem(text, conflict.loaded);
    text.push_back({pc::kWhite, std::string(one ? ", was" : ", were") + " changed or deleted elsewhere, and which " +
                                    (one ? "one" : "ones") + " cannot be told."});
  } else if (conflict.others) {
    text.push_back({pc::kWhite, "it was changed elsewhere to "});
    AddItem(text, *conflict.others);
    text.push_back({pc::kWhite, "."});
  } else {
    text.push_back({pc::kWhite, "it was "});
    text.push_back({pc::kLightRed, "deleted"});
    text.push_back({pc::kWhite, " elsewhere."});
  }
}

TextRow WhatHappened(const StoreConflict& conflict) {
  TextRow text{{pc::kWhite, conflict.yours ? "You changed " : "You deleted "}};
  AddItem(text, conflict.loaded);
  // Without a version of the user's the item was deleted, and the sentence goes straight on to
  // what happened elsewhere.
  if (conflict.yours) {
    text.push_back({pc::kWhite, ", to "});
    AddItem(text, *conflict.yours);
  }
  text.push_back({pc::kWhite, ". Meanwhile "});
  AddWhatHappenedElsewhere(text, conflict);
  return text;
}

// Keeps the user's version, or the other's.
bool AskAboutItem(App& app, const StoreFile& store, const StoreConflict& conflict, std::string_view counter) {
  WindowText page = StartPage(app, store, ".");
  page.AddParagraph(WhatHappened(conflict));
  page.AddBlank();
  std::string offered;
  if (conflict.yours) {
    TextRow keep = Choice("Keep ", 'Y', "ours: ");
    AddItem(keep, *conflict.yours);
    AddChoice(page, keep);
  } else {
    AddChoice(page, Choice("", 'D', "elete it, as you did"));
  }
  if (conflict.others) {
    TextRow keep = Choice("Keep the ", 'O', "ther's: ");
    AddItem(keep, *conflict.others);
    AddChoice(page, keep);
  } else {
    AddChoice(page, Choice("", 'D', "elete it, as was done elsewhere"));
  }
  page.AddBlank();
  AddSelectionPrompt(page, counter);
  // The letters follow the same tests as the choice rows above. If the user deleted the item and
  // the other program changed it, "DO" is offered, and D gives true: the user's deletion stands.
  const char yours = conflict.yours ? 'Y' : 'D';
  const char others = conflict.others ? 'O' : 'D';
  return ChooseOnPage(app, page, std::string{yours, others}) == yours;
}

// "6 items of the other version", "4 of your new items and 2 of the other
// version".
std::string LeftOutCount(const LeftOutItems& out) {
  // The list holds both sides' items and `others` says how many are the other version's: 6 items
  // with others 2 leave 4 of the user's.
  const int yours = static_cast<int>(out.items.size()) - out.others;
  std::string words;
  if (yours > 0) words = std::to_string(yours) + " of your new items";
  if (yours > 0 && out.others > 0) words += " and ";
  if (out.others > 0) words += Plural(out.others, "item of the other version", "items of the other version");
  return words;
}

TextRow WhatIsLeftOut(const LeftOutItems& out) {
  TextRow text{{pc::kWhite, LeftOutCount(out) + ": "}};
  AddNames(text, out.items);
  return text;
}

// The way past the capacity the user takes: none while the user keeps
// another program's items that it would leave out.
std::optional<MergeChoices::PastCapacity> ChooseWayPastCapacity(App& app, const StoreFile& store,
                                                                const StoreConflict& conflict) {
  WindowText page = StartPage(app, store, ".");
  page.AddParagraph({{pc::kWhite, "Together, the two versions would hold "},
                     {pc::kLightRed, std::to_string(conflict.total)},
                     {pc::kWhite, " items, " + std::to_string(conflict.total - MaxItems) + " more than the " +
                                      std::to_string(MaxItems) + " a list can hold."}});
  page.AddBlank();
  TextRow keepYours = Choice("Keep ", 'Y', "ours, and leave out ");
  // Added piece by piece, so that the names keep their yellow and stay unbroken within the choice.
  for (const TextPiece& piece : WhatIsLeftOut(conflict.keepingYours)) keepYours.push_back(piece);
  AddChoice(page, keepYours);
  TextRow keepOthers = Choice("Keep the ", 'O', "ther's, and leave out ");
  for (const TextPiece& piece : WhatIsLeftOut(conflict.keepingOthers)) keepOthers.push_back(piece);
  AddChoice(page, keepOthers);
  page.AddBlank();
  AddSelectionPrompt(page, "");
  const bool yours = ChooseOnPage(app, page, "YO") == 'Y';
  const LeftOutItems& out = yours ? conflict.keepingYours : conflict.keepingOthers;
  // Leaving out only the user's own new items needs no second question; leaving out another
  // program's does.
  if (out.others > 0) {
    WindowText again = StartPage(app, store, ".");
    TextRow leaves{{pc::kWhite, "This leaves out " + LeftOutCount(out) + ": "}};
    AddNames(leaves, out.items);
    leaves.push_back({pc::kWhite, "."});
    again.AddParagraph(leaves);
    again.AddBlank();
    // Counted in the page's rows, so the pop-up has room for the question.
    again.AddRow({});
    if (!AnswerOnPage(app, again, "  Leave them out?")) return std::nullopt;
  }
  return yours ? MergeChoices::PastCapacity::kKeepYours : MergeChoices::PastCapacity::kKeepOthers;
}

MergeChoices::PastCapacity AskAboutCapacity(App& app, const StoreFile& store, const StoreConflict& conflict) {
  // N to leaving items out shows both ways again; the loop ends only with a way the user has
  // settled on.
  for (;;) {
    if (const std::optional<MergeChoices::PastCapacity> way = ChooseWayPastCapacity(app, store, conflict)) return *way;
  }
}

// None when the user leaves the file and the changes unsaved.
std::optional<SaveChoices> AskAboutUnloadable(App& app, const StoreFile& store, LoadRefusal why,
                                              SaveChoices choices) {
  WindowText page(TextColumns(app, WinStoreChanged));
  TextRow heading = ChangedMeanwhile(store, ", and cannot be read as a list now: ");
  heading.push_back({pc::kLightRed, RefusalReason(why, ReasonForm::kClause)});
  heading.push_back({pc::kWhite, "."});
  page.AddParagraph(heading);
  page.AddBlank();
  AddChoice(page, Choice("", 'R', "eplace it with your list"));
  AddChoice(page, Choice("", 'T', "ry again, once it is mended elsewhere"));
  AddChoice(page, Choice("", 'L', "eave it, and your changes unsaved"));
  page.AddBlank();
  AddSelectionPrompt(page, "");
  switch (ChooseOnPage(app, page, "RTL")) {
    case 'R':
      // R alone changes the choices. T returns them as they came, so the save is simply tried
      // again, and L returns none, which SaveWithRetry takes as unsaved.
      choices.replaceFile = true;
      return choices;
    case 'T':
      return choices;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<SaveChoices> AskAboutConflicts(App& app, const StoreFile& store, const StoreConflicts& conflicts,
                                             SaveChoices choices) {
  // An unloadable file is asked about alone, before any single conflict is looked at.
  if (conflicts.Unloadable()) return AskAboutUnloadable(app, store, *conflicts.Unloadable(), std::move(choices));
  const std::vector<StoreConflict>& all = conflicts.Conflicts();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const StoreConflict& conflict = all[i];
    if (conflict.kind == StoreConflict::Kind::kOverCapacity) {
      // This page shows no counter, though its conflict still counts in the total the other pages
      // show.
      choices.merge.pastCapacity = AskAboutCapacity(app, store, conflict);
      continue;
    }
    const std::string counter = "Conflict " + std::to_string(i + 1) + " of " + std::to_string(all.size());
    // Stored by the item's origin, beside the answers brought in from earlier attempts.
    choices.merge.keepYours[conflict.origin] = AskAboutItem(app, store, conflict, counter);
  }
  return choices;
}

}  // namespace basket
