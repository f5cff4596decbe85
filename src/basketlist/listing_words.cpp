/*
 * Builds the phrases that listings put around aisles, suggestions and sightings, as plain text
 * without markup or line ends.
 */
#include "basketlist/listing_words.h"

namespace basket::basketlist {

std::string AisleHeading(std::int16_t aisle) { return "Aisle " + std::to_string(aisle); }

std::string SuggestionsLine(const std::vector<std::string>& suggestions) {
  std::string line = "maybe: ";
  for (std::size_t i = 0; i < suggestions.size(); ++i) {
    if (i > 0) line += ", ";
    line += suggestions[i];
  }
  return line;
}

std::string SightingLine(const Sighting& sighting) {
  std::string line = "at " + sighting.store + ": aisle " + std::to_string(sighting.aisle);
  // Aisle 0 gives "at Deli: aisle 0, never listed" for a store named Deli.
  if (sighting.aisle == 0) line += ", never listed";
  return line;
}

}  // namespace basket::basketlist
