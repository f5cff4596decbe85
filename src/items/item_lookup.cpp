/*
 * Returns at the first match from entry 1 up; an aisle of 0 can therefore mean no match or an item
 * stored with 0.
 */
#include "items/item_lookup.h"

#include "items/name_forms.h"

namespace basket {

std::optional<int> FindItem(const ItemList& list, int count, std::string_view name) {
  for (int i = 1; i <= count; ++i) {
    if (WithoutTrailingBlanks(list[i].Name) == name) return i;
  }
  return std::nullopt;
}

std::int16_t LookUpAisle(const ItemList& list, int count, std::string_view name) {
  const std::optional<int> found = FindItem(list, count, name);
  return found ? list[*found].Aisle : std::int16_t{0};
}

}  // namespace basket
