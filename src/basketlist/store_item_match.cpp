/*
 * Finds the store item a name means, first by exact look-up, then ignoring letter case and
 * surrounding blanks; the result is an index from 1, or 0 for none.
 */
#include "basketlist/store_item_match.h"

#include <cstdint>

#include "console/key_choice.h"
#include "items/aisle_lookup.h"
#include "items/name_forms.h"

namespace basket::basketlist {

namespace {

std::string_view WithoutBlanksAround(std::string_view name) {
  const std::string_view trimmed = WithoutTrailingBlanks(name);
  // For an empty name the search gives npos, which min brings down to the size, so substr returns
  // an empty view instead of throwing.
  return trimmed.substr(std::min(trimmed.find_first_not_of(' '), trimmed.size()));
}

}  // namespace

int MatchStoreItem(const ItemList& items, std::int16_t count, std::string_view name) {
  if (const int exact = FindFirstItem(items, count, name); exact != 0) return exact;
  const std::string_view wanted = WithoutBlanksAround(name);
  int first = 0;
  for (int i = 1; i <= count; ++i) {
    const std::string_view candidate = WithoutBlanksAround(items[i].Name);
    if (!EqualIgnoringCase(candidate, wanted)) continue;
    // Repeats of one spelling are no conflict: "milk" finds the first of two "Milk" entries, but
    // gives 0 for "Milk" and "MILK".
    if (first == 0) {
      first = i;
    } else if (WithoutTrailingBlanks(items[first].Name) != WithoutTrailingBlanks(items[i].Name)) {
      return 0;  // two spellings: which one was meant is the user's to say
    }
  }
  return first;
}

}  // namespace basket::basketlist
