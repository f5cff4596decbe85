#pragma once
// Text cells that a spreadsheet shows as text and never runs. A spreadsheet
// takes a cell that starts with "=", "+", "-" or "@" for a formula, which can
// fetch a web address or start a program; an apostrophe in front makes it
// text, and the apostrophe itself is not shown.

#include <string>
#include <string_view>

namespace basket::basketlist {

// The headings of a store's two columns, in every CSV basketlist writes and
// in the header row its import recognises.
inline constexpr std::string_view kItemColumn = "item";
inline constexpr std::string_view kAisleColumn = "aisle";

// The text with an apostrophe in front when it starts with a formula
// character, after any apostrophes it has already ("=1" and "'=1" gain one;
// "'Nduja" does not), so that taking one off gives back every text.
[[nodiscard]] std::string GuardedCell(std::string_view text);

// The cell less the apostrophe GuardedCell puts in front: one off a cell of
// apostrophes and then a formula character; any other cell as it is.
[[nodiscard]] std::string_view UnguardedCell(std::string_view cell);

}  // namespace basket::basketlist
