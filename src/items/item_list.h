#pragma once
// An item list: MaxItems slots numbered 1 to MaxItems. The index is checked on
// every access, so no code path can store an item outside the list, whatever
// count a data file or a screen hands it.

#include <array>
#include <stdexcept>
#include <string>

#include "items/item_rec.h"

namespace basket {

class ItemList {
 public:
  static constexpr int kFirst = 1;
  static constexpr int kLast = MaxItems;

  [[nodiscard]] static constexpr bool HoldsSlot(int index) { return index >= kFirst && index <= kLast; }

  [[nodiscard]] ItemRec& operator[](int index) { return slots_[Offset(index)]; }
  [[nodiscard]] const ItemRec& operator[](int index) const { return slots_[Offset(index)]; }

 private:
  // An index outside 1..MaxItems is a fault in the program, never in the
  // user's data: callers keep their counts within the capacity.
  static std::size_t Offset(int index) {
    if (!HoldsSlot(index)) throw std::out_of_range("item list slot " + std::to_string(index));
    return static_cast<std::size_t>(index - kFirst);
  }

  std::array<ItemRec, MaxItems> slots_{};
};

// The two lists the program works on. The program makes one of these at
// start-up and hands it down to the screens; tests make their own.
struct ItemLists {
  ItemList MasterList;    // the items of the store whose data file was read last
  ItemList ShoppingList;  // the items of one shopping trip; never written to a file
};

}  // namespace basket
