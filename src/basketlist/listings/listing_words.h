#pragma once
// The words the text and Markdown listings share, and what the shopping-list
// reader knows of them to read a Markdown listing back.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "basketlist/stores/other_stores.h"

namespace basket::basketlist {

inline constexpr std::string_view kNeverListedHeading = "Aisle 0, never listed by Basketnavigator";
inline constexpr std::string_view kMissingHeading = "Not found";
inline constexpr std::string_view kNoItems = "No items.";

// "Aisle 4", "Aisle -2".
[[nodiscard]] std::string AisleHeading(std::int16_t aisle);

// " x2" after a name the list asks for twice; nothing for once.
[[nodiscard]] std::string QuantitySuffix(int quantity);

// "maybe: Cheese, Chess"
[[nodiscard]] std::string SuggestionsLine(const std::vector<std::string>& suggestions);

// "at Corner: aisle 4"
[[nodiscard]] std::string SightingLine(const Sighting& sighting);

// Whether the text is what a Markdown listing puts in brackets after an item
// not found: "maybe: ..." and "at ...: aisle N" notes, separated by "; ",
// the suggestions first.
[[nodiscard]] bool IsNotesText(std::string_view text);

}  // namespace basket::basketlist
