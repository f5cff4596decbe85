#pragma once
// Which store item a name from a shopping list stands for.

#include <optional>
#include <string_view>

#include "items/item_list.h"

namespace basket::basketlist {

// The program's exact lookup first: the first item whose name, less its
// trailing blanks, is exactly the name. Otherwise the items whose names equal
// it ignoring letter case and blanks around them, if they all have one name
// (the first of them is the one the program would find under that spelling).
// The position in 1..count; none when neither finds one.
[[nodiscard]] std::optional<int> MatchStoreItem(const ItemList& items, int count, std::string_view name);

}  // namespace basket::basketlist
