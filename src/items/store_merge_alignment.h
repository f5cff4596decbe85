#pragma once
// Which item of the list as loaded (the base) each item of another version of
// the list stands for, found as a three-way text merge aligns lines: what the
// merge of a store's list (store_merge.h) reads a side's changes from.
//
// Items are compared by name (trimmed) and aisle. The longest common
// subsequence of the two lists holds the items the side kept where they
// were. An item the side deleted and added again unchanged is a move: it too
// is kept. Between two kept items, the base's items left over and the side's
// are paired in order, as a text merge pairs the lines of a changed hunk:
// each pair is a change; a base item left without a partner was deleted, a
// side's item without one was added.
//
// Identical items can make that reading unclear: of two "Milk, aisle 3"
// loaded, a side that holds one of them may have deleted either. A group of
// identical base items is unclear where the side keeps some of them, but
// fewer than were loaded, and not one reading of the list says which (more
// than one longest common subsequence leaves different ones out, or a move
// among them decided it). The reading chosen then keeps the items named in
// `preferKept` where it can: the merge asks the user about it either way.

#include <vector>

#include "items/item_rec.h"

namespace basket {

struct AlignedSide {
  // The side's items in its own order, each with its Origin set: the place in
  // the base (1 for the first) it stands for, 0 for one the side added.
  std::vector<ItemRec> items;
  // By base index (0 for place 1): whether the item is of an unclear group.
  std::vector<bool> unclear;
};

// Whether two items are the same item of a list: their names, trimmed, and
// their aisles are.
[[nodiscard]] bool IsSameItem(const ItemRec& one, const ItemRec& other);

// The base items, by index, that a side with known Origins (the program's own
// list) changed or deleted.
[[nodiscard]] std::vector<bool> TouchedPlaces(const std::vector<ItemRec>& base, const std::vector<ItemRec>& side);

// A side whose Origins are known already, as the program knows its own list's:
// nothing about it is unclear. An Origin that names no place of the base, or
// one that an item before it holds already, stands for an addition.
[[nodiscard]] AlignedSide AlignedByOrigin(const std::vector<ItemRec>& base, std::vector<ItemRec> side);

// A side without Origins (the file another program left) aligned with the
// base. `preferKept`, by base index, may be empty.
[[nodiscard]] AlignedSide AlignWithBase(const std::vector<ItemRec>& base, const std::vector<ItemRec>& side,
                                        const std::vector<bool>& preferKept = {});

}  // namespace basket
