#include "items/aisle_lookup.h"

#include "items/name_forms.h"

namespace basket {

std::int16_t LookUpAisle(const ItemList& list, std::int16_t count, std::string_view name) {
  for (int i = 1; i <= count; ++i) {
    if (WithoutTrailingBlanks(list[i].Name) == name) return list[i].Aisle;
  }
  return 0;
}

}  // namespace basket
