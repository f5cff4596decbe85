/*
 * Compares slot by slot from 1 up and stops at the first match; 0 can mean no match because slots
 * start at 1.
 */
#include "items/aisle_lookup.h"

#include "items/name_forms.h"

namespace basket {

int FindFirstItem(const ItemList& list, std::int16_t count, std::string_view name) {
  for (int i = 1; i <= count; ++i) {
    if (WithoutTrailingBlanks(list[i].Name) == name) return i;
  }
  return 0;
}

std::int16_t LookUpAisle(const ItemList& list, std::int16_t count, std::string_view name) {
  const int found = FindFirstItem(list, count, name);
  return found == 0 ? std::int16_t{0} : list[found].Aisle;
}

}  // namespace basket
