#pragma once
// Finding a typed name in a store's list. The store's names may be padded or
// trimmed; the typed name is taken exactly as it stands.

#include <cstdint>
#include <string_view>

#include "items/item_list.h"

namespace basket {

// The index of the first of items 1..count whose name, less its trailing
// blanks, equals `name`: the same length and the same characters, upper and
// lower case differing, blanks in `name` itself counting. Later items of the
// same name are not considered. 0 when no item matches. Count lies within
// 0..MaxItems.
[[nodiscard]] int FindFirstItem(const ItemList& list, std::int16_t count, std::string_view name);

// The aisle of that first item; 0 (no aisle known) when no item matches.
[[nodiscard]] std::int16_t LookUpAisle(const ItemList& list, std::int16_t count, std::string_view name);

}  // namespace basket
