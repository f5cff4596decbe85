#pragma once
// Finding an item by the name the user typed. The comparison is exact: letter
// case and every blank count, so the list's names must be in the trimmed form.

#include <optional>
#include <string_view>

#include "items/item_list.h"

namespace basket {

// The position of the first of entries 1..count whose name is exactly `name`;
// none when no entry has it.
[[nodiscard]] std::optional<int> FindItem(const ItemList& list, int count, std::string_view name);

}  // namespace basket
