#pragma once
// The ways one line of a shopping list can be read. People write lists with
// the marks of their notes application or of Markdown ("- [ ] Milk",
// "1. Bread") and with quantities ("2 x milk", "milk (2)"), while a store may
// sell "7 Up": so a line is read several ways, and the first reading that
// names one of the store's items is the one meant.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace basket::basketlist {

struct Reading {
  std::u32string name;
  int quantity = 1;
};

struct LineReadings {
  // In the order in which they are tried: the line as it stands; without
  // its list marks and check box, Markdown's backslash escapes undone; then
  // without the notes a Markdown listing puts after an item not found; then
  // each way of reading a quantity before or after the name. A reading the
  // one before it gives already is left out.
  std::vector<Reading> tried;
  // The reading an item that none of them names is listed under: the first
  // that reads a quantity, else the line without its marks and notes.
  std::size_t fallback = 0;
  // Its check box, after any list mark, is ticked ("[x]", "[X]"): an item
  // already in the basket.
  bool ticked = false;
};

// The largest quantity a line may ask for.
inline constexpr int kLargestQuantity = 9999;

// The readings of a line (blanks around it already dropped). Its text without
// the marks, escapes and notes is empty for a line that holds only marks,
// and then there are no readings at all.
[[nodiscard]] LineReadings ReadingsOf(std::u32string_view line);

}  // namespace basket::basketlist
