#include "screens/save_with_retry.h"

#include <optional>
#include <string>
#include <string_view>

#include "console/pc_colour.h"
#include "files/safe_replace.h"
#include "items/save_data_file.h"
#include "screens/save_notices.h"
#include "screens/store_conflict.h"
#include "screens/store_in_use.h"
#include "screens/waiting_line.h"
#include "screens/yes_no_question.h"

namespace basket {

namespace {

constexpr std::string_view kIndent = "    ";
constexpr int kMessageRows = 3;

// The message stands in the middle of the window, as the printer's fault
// stands in the middle of the screen; in a window of three rows it fills it.
int MessageTop(const ScreenRect& window) { return (window.Height() - kMessageRows + 1) / 2 + 1; }

// The reason in brackets, cut so that its row ends inside the window: a row
// that reached the window's edge would wrap onto the question's.
std::string BracketedReason(const ScreenRect& window, const std::string& reason) {
  const std::size_t room = static_cast<std::size_t>(window.Width()) - kIndent.size() - 3;
  return std::string(kIndent) + "(" + reason.substr(0, room) + ")";
}

bool AskToSaveAgain(Console& console, const ReplaceError& error) {
  const ScreenRect window = console.Window();
  console.Clear();
  console.GoTo(1, MessageTop(window));
  console.SetColour(pc::kLightRed);
  console.WriteLine(std::string(kIndent) + "Save error " + std::to_string(error.Code()));
  console.WriteLine(BracketedReason(window, error.Reason()));
  return AskYesOrNo(console, std::string(kIndent) + "Not saved. Try again?");
}

bool AskToReplaceAgain(Console& console) {
  console.Clear();
  console.GoTo(1, (console.Window().Height() + 1) / 2);
  return ConfirmReplacing(console);
}

// The window as the screen left it before the save: its colour and cursor.
class WindowState {
 public:
  explicit WindowState(Console& console)
      : console_(console), colour_(console.TextAttr()), column_(console.WhereX()), row_(console.WhereY()) {}
  // After a question written into the window itself, once it is answered.
  void ClearBack() const {
    console_.SetTextAttr(colour_);
    console_.Clear();
    console_.GoTo(column_, row_);
  }

 private:
  Console& console_;
  std::uint8_t colour_;
  int column_;
  int row_;
};

// The row that says the save waits goes once the wait is over, before what
// follows the save is shown.
SaveReport SaveShowingAnyWait(App& app, StoreFile& store, ItemList& list, int count, const SaveChoices& choices) {
  WaitingLine waiting(app, store, WaitingTo::kSave);
  return SaveDataFile(store, list, count, app.files, choices, waiting.Notice());
}

// N to trying again: the work left unsaved, or the typed items dropped once
// the user agrees; none (the save goes on) while the user keeps them.
std::optional<SaveOutcome> GiveUp(App& app, const UnsavedWork& work, int count) {
  if (!work.DropsTyped()) return SaveOutcome{count, false};
  if (work.AgreeToDrop(app)) return SaveOutcome{count, false, true};
  return std::nullopt;
}

void TellWhatTheSaveMet(App& app, const StoreFile& store, const SaveReport& report) {
  if (report.merged) TellStoreMerged(app, store, report);
  if (report.keptRedoCopy) TellRedoCopyKept(app, store, *report.keptRedoCopy);
}

}  // namespace

bool ConfirmReplacing(Console& console) { return AskYesOrNo(console, "    The DataFile exists. Replace it?"); }

SaveOutcome SaveWithRetry(App& app, StoreFile& store, ItemList& list, int count, const UnsavedWork& work) {
  Console& console = app.console;
  const WindowState before(console);
  SaveChoices choices;
  std::optional<SaveOutcome> outcome;
  while (!outcome) {
    try {
      const SaveReport report = SaveShowingAnyWait(app, store, list, count, choices);
      outcome = SaveOutcome{report.count, true};
      TellWhatTheSaveMet(app, store, report);
    } catch (const StoreInUse&) {
      if (!AskStoreInUse(app, store, work.WhenInUse())) outcome = GiveUp(app, work, count);
    } catch (const ReplaceError& error) {
      if (!AskToSaveAgain(console, error)) {
        outcome = GiveUp(app, work, count);
        // Nothing but the program keeps typed items: it ends as a failed save
        // always ended it, once the user has agreed to lose them.
        if (outcome && outcome->dropped) throw;
      }
      // An answered question leaves the window, where the save may go on to
      // wait with its row under it, or ask in a pop-up.
      before.ClearBack();
    } catch (const StoreConflicts& conflicts) {
      if (std::optional<SaveChoices> chosen = AskAboutConflicts(app, store, conflicts, choices)) {
        choices = std::move(*chosen);
      } else {
        outcome = SaveOutcome{count, false};
      }
    } catch (const ReplacementNotAgreed& notAgreed) {
      if (AskToReplaceAgain(console)) {
        store.SetBaseline(StoreBaseline::AgreedToReplace(notAgreed.Now()));
      } else {
        outcome = SaveOutcome{count, false};
      }
      before.ClearBack();
    }
  }
  return *outcome;
}

}  // namespace basket
