#pragma once
// Store names close in spelling to a name the store does not have.

#include <string>
#include <string_view>
#include <vector>

#include "basketlist/stores/store.h"

namespace basket::basketlist {

inline constexpr std::size_t kMostSuggestions = 3;

// The name with its ASCII letters in capitals (the program's one letter-case
// fold) and the blanks around it dropped, as names are compared when close
// ones are looked for.
[[nodiscard]] std::u32string FoldedName(std::u32string_view name);

// The edit distance between two names, counting as one edit a letter missing,
// added or changed, or two neighbours swapped; any distance above 1 is given
// as 2, since nothing further is wanted. Letter case is compared as it stands.
[[nodiscard]] int EditDistanceUpToOne(std::u32string_view a, std::u32string_view b);

// The names of one store, folded once, so that many names can be looked for.
class SuggestionSearch {
 public:
  explicit SuggestionSearch(const Store& store);

  // Up to kMostSuggestions of the store's names (in UTF-8) at distance 0 or 1
  // from the name once both are folded to capitals and stripped of blanks
  // around them: distance 0 first, then 1, each in the store's order. A name
  // stored twice is offered once.
  [[nodiscard]] std::vector<std::string> Suggest(std::u32string_view name) const;

 private:
  struct Candidate {
    std::u32string folded;
    std::string shown;
  };
  std::vector<Candidate> candidates_;
};

}  // namespace basket::basketlist
