/*
 * Builds the short phrases of the listings and recognises the notes among them again.
 * SuggestionsLine and SightingLine write with the same constants that IsNotesText and
 * IsSightingLine read by, so a change to one of these changes both directions together.
 */
#include "basketlist/listings/listing_words.h"

#include "base/integer_syntax.h"

namespace basket::basketlist {

namespace {

constexpr std::string_view kMaybe = "maybe: ";
constexpr std::string_view kAt = "at ";
constexpr std::string_view kAisle = ": aisle ";
constexpr std::string_view kNeverListed = ", never listed";
// The Markdown writer joins its notes with a literal of its own, which has to stay equal to this.
constexpr std::string_view kNoteSeparator = "; ";

// "at Corner: aisle 4", "at Deli: aisle 0, never listed".
bool IsSightingLine(std::string_view note) {
  // The last ": aisle " counts, since a store's name may hold the same words.
  const std::size_t aisle = note.rfind(kAisle);
  if (!note.starts_with(kAt) || aisle == std::string_view::npos || aisle < kAt.size()) return false;
  std::string_view number = note.substr(aisle + kAisle.size());
  if (number.ends_with(kNeverListed)) number.remove_suffix(kNeverListed.size());
  return !number.empty() && number.find('$') == std::string_view::npos && ParseInteger(number).has_value();
}

}  // namespace

std::string AisleHeading(std::int16_t aisle) { return "Aisle " + std::to_string(aisle); }

std::string QuantitySuffix(int quantity) { return quantity == 1 ? std::string() : " x" + std::to_string(quantity); }

std::string SuggestionsLine(const std::vector<std::string>& suggestions) {
  std::string line(kMaybe);
  for (std::size_t i = 0; i < suggestions.size(); ++i) {
    if (i > 0) line += ", ";
    line += suggestions[i];
  }
  return line;
}

std::string SightingLine(const Sighting& sighting) {
  std::string line = std::string(kAt) + sighting.store + std::string(kAisle) + std::to_string(sighting.aisle);
  if (sighting.aisle == 0) line += kNeverListed;
  return line;
}

bool IsNotesText(std::string_view text) {
  if (text.starts_with(kMaybe)) {
    // The suggestions run to the first note of another store, if any.
    const std::size_t sightings = text.find(std::string(kNoteSeparator) + std::string(kAt));
    // Suggestions with no sighting after them are accepted whatever they say, as item names can
    // hold anything.
    if (sightings == std::string_view::npos) return true;
    text.remove_prefix(sightings + kNoteSeparator.size());
  }
  for (;;) {
    const std::size_t end = text.find(kNoteSeparator);
    // Without a separator the piece is all that is left. Empty text is no sighting, so "" and a
    // trailing "; " both give false.
    if (!IsSightingLine(text.substr(0, end))) return false;
    if (end == std::string_view::npos) return true;
    text.remove_prefix(end + kNoteSeparator.size());
  }
}

}  // namespace basket::basketlist
