#pragma once
// One item of a store: a name of up to NameLength characters and its aisle.

#include <cstdint>

#include "base/short_string.h"

namespace basket {

// The width of the name field in a data file, and the length PadName pads to.
inline constexpr int NameLength = 15;
// The capacity of each item list.
inline constexpr int MaxItems = 300;

using ItemName = ShortString<NameLength>;

struct ItemRec {
  ItemName Name;
  // 0 means that no aisle is known; the data file stores it like any value.
  std::int16_t Aisle = 0;

  friend bool operator==(const ItemRec&, const ItemRec&) = default;
};

}  // namespace basket
