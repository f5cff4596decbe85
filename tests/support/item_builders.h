#pragma once
// Building items and lists in tests from plain text and numbers.

#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

#include "items/item_list.h"

namespace basket::testing {

inline ItemRec Item(std::string_view name, std::int16_t aisle) {
  ItemRec item;
  item.Name = name;
  item.Aisle = aisle;
  return item;
}

inline void FillList(ItemList& list, const std::vector<ItemRec>& items) {
  int slot = ItemList::kFirst;
  for (const ItemRec& item : items) list[slot++] = item;
}

inline std::vector<ItemRec> Entries(const ItemList& list, int count) {
  std::vector<ItemRec> items;
  for (int i = 1; i <= count; ++i) items.push_back(list[i]);
  return items;
}

}  // namespace basket::testing

namespace basket {
// Failure messages show items as text.
inline void PrintTo(const ItemRec& item, std::ostream* out) {
  *out << '"' << item.Name.view() << "\"/" << item.Aisle;
}
}  // namespace basket
