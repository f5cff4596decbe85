#pragma once
// The listing's layout, which the screen and the printer share: the title,
// the column heads and the rule; each listed item's name from column 30 with
// dots up to column 46 and its aisle under "Aisle"; aisle groups apart.

#include <string>
#include <string_view>

#include "items/item_list.h"

namespace basket::listing {

inline constexpr std::string_view kColumnHeads = "                             Item           Aisle";
inline constexpr std::string_view kRule = "                             --------------------";
inline constexpr int kNameColumn = 30;
// The line of a page that the first item takes, after the heading.
inline constexpr int kFirstItemLine = 5;

[[nodiscard]] std::string TitleLine();

// The dots between a (trimmed) name and its aisle.
[[nodiscard]] std::string DotsAfter(std::string_view name);

// An aisle group ends after item i when the next item of the list, listed or
// not, has another aisle. The list's last item is followed by nothing.
[[nodiscard]] bool EndsAisleGroup(const ItemList& list, int count, int i);

}  // namespace basket::listing
