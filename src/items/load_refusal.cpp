#include "items/load_refusal.h"

#include <utility>

#include "items/store_format.h"

namespace basket {

namespace {

struct ReasonWords {
  std::string note;
  std::string phrase;
  std::string clause;
};

// Every refusal has words in every form, those no place tells today too (the
// store-name prompt never meets a bad number or a file that is gone), so
// that no pair is left without an answer.
ReasonWords WordsFor(LoadRefusal refusal) {
  const std::string overTheSize = "over " + std::to_string(kLargestDataFile >> 20) + " MB";
  const std::string theItems = std::to_string(MaxItems) + " items";
  switch (refusal) {
    case LoadRefusal::kTooLarge:
      return {"File " + overTheSize, overTheSize, "it is " + overTheSize};
    case LoadRefusal::kTooManyItems:
      return {"Over " + theItems, "more than " + theItems, "it holds over " + theItems};
    case LoadRefusal::kBadItemCount:
      return {"Bad item count", "a negative item count", "its item count is below 0"};
    case LoadRefusal::kBadNumber:
      return {"Bad number", "a number that is not an integer", "a number in it is not an integer"};
    case LoadRefusal::kGone:
      break;
  }
  return {"No file", "no file", "it is gone"};
}

}  // namespace

std::string RefusalReason(LoadRefusal refusal, ReasonForm form) {
  ReasonWords words = WordsFor(refusal);
  switch (form) {
    case ReasonForm::kNote:
      return std::move(words.note);
    case ReasonForm::kPhrase:
      return std::move(words.phrase);
    case ReasonForm::kClause:
      break;
  }
  return std::move(words.clause);
}

}  // namespace basket
