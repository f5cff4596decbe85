#pragma once
// Why a store's file is not loaded whole into an item list, and the words
// for it. A file the lists cannot hold is refused before the load rather than
// loaded in part, which the next save would make final; a save that finds
// such a file where it is to merge asks the user instead.

#include <string>

namespace basket {

enum class LoadRefusal {
  kTooLarge,      // over kLargestDataFile bytes
  kTooManyItems,  // a count above MaxItems, as written
  kBadItemCount,  // a count below 0
  kBadNumber,     // a count or an aisle that is no integer: the load stops there
  kGone,          // no file at all, where a save looks for the one it loaded
};

// Each place that tells the reason has its own sentence around it, and the
// reason takes the form that sentence needs. The limits in the words are
// those of the store format.
enum class ReasonForm {
  kNote,    // a note of its own: "File over 1 MB", before ": cannot load."
  kPhrase,  // what the file has: "over 1 MB", before ": the program does not load it"
  kClause,  // the file as the subject: "it is over 1 MB"
};

[[nodiscard]] std::string RefusalReason(LoadRefusal refusal, ReasonForm form);

}  // namespace basket
