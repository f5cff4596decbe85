#pragma once
// One item of a store: a name of up to NameLength characters and its aisle.

#include <cstdint>

#include "base/short_string.h"
#include "items/store_format.h"

namespace basket {

using ItemName = ShortString<NameLength>;

struct ItemRec {
  ItemName Name;
  // 0 means that no aisle is known; the data file stores it like any value.
  std::int16_t Aisle = 0;
  // Where the item stood in the store's list as this run last loaded or saved
  // it (1 for the first), or 0 for an item this run has added since: what a
  // save needs to tell this run's own changes apart from another program's.
  // It moves with the item, and is no part of what the item is.
  int Origin = 0;

  // Two items are the same item of a list when their names and aisles are.
  friend bool operator==(const ItemRec& one, const ItemRec& other) {
    return one.Name == other.Name && one.Aisle == other.Aisle;
  }
};

}  // namespace basket
