#pragma once
// The words the text and Markdown listings share.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "basketlist/other_stores.h"

namespace basket::basketlist {

inline constexpr std::string_view kNeverListedHeading = "Aisle 0, never listed by Basketnavigator";
inline constexpr std::string_view kMissingHeading = "Not found";
inline constexpr std::string_view kNoItems = "No items.";

// "Aisle 4", "Aisle -2".
[[nodiscard]] std::string AisleHeading(std::int16_t aisle);

// "maybe: Cheese, Chess"
[[nodiscard]] std::string SuggestionsLine(const std::vector<std::string>& suggestions);

// "at Corner: aisle 4"
[[nodiscard]] std::string SightingLine(const Sighting& sighting);

}  // namespace basket::basketlist
