#include "items/item_lookup.h"

namespace basket {

std::optional<int> FindItem(const ItemList& list, int count, std::string_view name) {
  for (int i = 1; i <= count; ++i) {
    if (list[i].Name == name) return i;
  }
  return std::nullopt;
}

}  // namespace basket
