#pragma once
// The listing as the printer gets it, for both programs: pages of 50 lines,
// each beginning with the heading (an empty line, the title, a line of two
// spaces, the column heads and the rule); then each listed item from column
// 30, its dots and its aisle; a line holding one space after each aisle
// group. Items of aisle 0 take part in the page count but are never listed.

#include <cstdint>
#include <functional>
#include <string>

#include "items/item_list.h"
#include "printer/printout.h"

namespace basket {

// What an item's line carries after its aisle: nothing in the program's own
// printouts, the quantity ("  x12") in basketlist's of a shopping list.
using AfterAisle = std::function<std::string(const ItemRec& item)>;

// The printout of items 1..count, sorted by aisle, their names trimmed.
// Nothing for no items; a heading alone for items that all have aisle 0.
[[nodiscard]] Printout PrintedListing(const ItemList& list, int count, const AfterAisle& afterAisle = {});

}  // namespace basket
