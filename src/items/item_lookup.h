#pragma once
// Finding an item by the name the user typed. The comparison is exact: letter
// case and every blank of the typed name count. The list's names are compared
// less their trailing blanks, so padded and trimmed names are found alike.

#include <cstdint>
#include <optional>
#include <string_view>

#include "items/item_list.h"

namespace basket {

// The position of the first of entries 1..count whose name, less its trailing
// blanks, is exactly `name`; none when no entry has it. Later entries of the
// same name are never considered. Count lies within 0..MaxItems.
[[nodiscard]] std::optional<int> FindItem(const ItemList& list, int count, std::string_view name);

// The aisle of the item FindItem finds, or 0 (no aisle known) when there is none.
[[nodiscard]] std::int16_t LookUpAisle(const ItemList& list, int count, std::string_view name);

}  // namespace basket
