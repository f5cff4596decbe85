/*
 * Finds an item by its exact name, or else by a looser comparison that gives up when it fits
 * differing names.
 */
#include "basketlist/stores/store_item_match.h"

#include "base/letter_case.h"
#include "basketlist/text/blank_text.h"
#include "items/item_lookup.h"
#include "items/name_forms.h"

namespace basket::basketlist {

std::optional<int> MatchStoreItem(const ItemList& items, int count, std::string_view name) {
  // An exact match wins even where other spellings are in the store.
  if (const std::optional<int> exact = FindItem(items, count, name)) return exact;
  const std::string_view wanted = WithoutBlanksAround(name, kNameBlanks);
  std::optional<int> first;
  for (int i = 1; i <= count; ++i) {
    if (!EqualIgnoringCase(WithoutBlanksAround<char>(items[i].Name, kNameBlanks), wanted)) continue;
    // With "Milk" and "MILK" in the store, "milk" finds none; with "Milk" twice, it finds the
    // first.
    if (!first) {
      first = i;
    } else if (WithoutTrailingBlanks(items[*first].Name) != WithoutTrailingBlanks(items[i].Name)) {
      return std::nullopt;  // two spellings: which one was meant is the user's to say
    }
  }
  return first;
}

}  // namespace basket::basketlist
