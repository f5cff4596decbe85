/*
 * Offers store names that are at most one typing slip away from a given name. The names are folded
 * once, when the search is made, and Suggest folds the wanted name the same way, so letter case
 * and the blanks around a name do not count as a slip.
 */
#include "basketlist/stores/suggestions.h"

#include <array>
#include <cstdint>
#include <unordered_set>

#include "base/letter_case.h"
#include "basketlist/text/blank_text.h"
#include "basketlist/text/text_conversion.h"

namespace basket::basketlist {

namespace {

// Stands for every distance above 1, which is not worked out further.
constexpr int kMoreThanOne = 2;

// Whether dropping one character of the longer name, one character longer
// than the shorter, gives the shorter.
bool DiffersByOneInsertion(std::u32string_view shorter, std::u32string_view longer) {
  // Skips the common start, then leaves out one character of the longer: "MLK" and "MILK" part at
  // 1, and "LK" equals "LK".
  std::size_t i = 0;
  while (i < shorter.size() && shorter[i] == longer[i]) ++i;
  return shorter.substr(i) == longer.substr(i + 1);
}

int DistanceOfSameLength(std::u32string_view a, std::u32string_view b) {
  std::size_t i = 0;
  while (i < a.size() && a[i] == b[i]) ++i;
  if (i == a.size()) return 0;
  if (a.substr(i + 1) == b.substr(i + 1)) return 1;  // one changed
  const bool swapped = i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] && a.substr(i + 2) == b.substr(i + 2);
  return swapped ? 1 : kMoreThanOne;
}

}  // namespace

std::u32string FoldedName(std::u32string_view name) {
  std::u32string folded(WithoutBlanksAround(name, kNameBlanksUnicode));
  for (char32_t& c : folded) {
    // Only ASCII letters are folded; UpCase is given a single byte, which a larger character would
    // not fit.
    if (c < 0x80) c = static_cast<unsigned char>(UpCase(static_cast<std::uint8_t>(c)));
  }
  return folded;
}

int EditDistanceUpToOne(std::u32string_view a, std::u32string_view b) {
  if (a.size() == b.size()) return DistanceOfSameLength(a, b);
  if (a.size() + 1 == b.size()) return DiffersByOneInsertion(a, b) ? 1 : kMoreThanOne;
  if (b.size() + 1 == a.size()) return DiffersByOneInsertion(b, a) ? 1 : kMoreThanOne;
  return kMoreThanOne;
}

SuggestionSearch::SuggestionSearch(const Store& store) {
  candidates_.reserve(static_cast<std::size_t>(store.count));
  std::unordered_set<std::string_view> seen;
  for (int i = 1; i <= store.count; ++i) {
    const std::string_view name = store.items[i].Name;
    // Drops exact repeats only; names that differ in letter case each stay, as each is shown in
    // its own spelling.
    if (!seen.insert(name).second) continue;
    candidates_.push_back({FoldedName(CodePageToUnicode(name)), CodePageToUtf8(name)});
  }
}

std::vector<std::string> SuggestionSearch::Suggest(std::u32string_view name) const {
  const std::u32string wanted = FoldedName(name);
  // Indexed by distance, so names equal after folding come before those one slip away, each group
  // in store order.
  std::array<std::vector<const Candidate*>, 2> byDistance;
  for (const Candidate& candidate : candidates_) {
    const int distance = EditDistanceUpToOne(wanted, candidate.folded);
    if (distance < kMoreThanOne) byDistance[static_cast<std::size_t>(distance)].push_back(&candidate);
  }
  std::vector<std::string> suggestions;
  for (const std::vector<const Candidate*>& group : byDistance) {
    for (const Candidate* candidate : group) {
      // The limit is for both groups together.
      if (suggestions.size() == kMostSuggestions) return suggestions;
      suggestions.push_back(candidate->shown);
    }
  }
  return suggestions;
}

}  // namespace basket::basketlist
