// The CSV listing: a header row, then one row an item in the listing's order.
// A store's listing has the columns of an exported store (item, aisle), so it
// can be imported again; a shopping list's adds the suggestions and the other
// stores of each item not found, whose aisle is left empty.

#include <string>
#include <vector>

#include "basketlist/csv.h"
#include "basketlist/listing_formats.h"
#include "basketlist/store_csv.h"

namespace basket::basketlist {

namespace {

constexpr std::string_view kListSeparator = "; ";

std::string Joined(const std::vector<std::string>& parts) {
  std::string joined;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) joined += kListSeparator;
    joined += parts[i];
  }
  return joined;
}

// "Corner: 4; Deli: 2"
std::string ElsewhereField(const std::vector<Sighting>& sightings) {
  std::vector<std::string> parts;
  for (const Sighting& sighting : sightings) parts.push_back(sighting.store + ": " + std::to_string(sighting.aisle));
  return Joined(parts);
}

class CsvWriter {
 public:
  CsvWriter(std::ostream& out, ListingKind kind) : out_(out), shoppingList_(kind == ListingKind::kShoppingList) {}

  void Header() { Row({std::string(kItemColumn), std::string(kAisleColumn)}, {"suggestions", "other_stores"}); }
  void Listed(const std::string& name, std::int16_t aisle) { Row({name, std::to_string(aisle)}, {"", ""}); }
  void Missing(const MissingItem& item) {
    Row({item.name, ""}, {Joined(item.suggestions), ElsewhereField(item.elsewhere)});
  }

 private:
  void Row(std::vector<std::string> fields, const std::vector<std::string>& shoppingFields) {
    if (shoppingList_) fields.insert(fields.end(), shoppingFields.begin(), shoppingFields.end());
    out_ << CsvLine(fields);
  }

  std::ostream& out_;
  bool shoppingList_;
};

}  // namespace

void WriteCsvListing(const Listing& listing, std::ostream& out) {
  CsvWriter writer(out, listing.kind);
  writer.Header();
  for (const AisleGroup& group : listing.groups) {
    for (const std::string& name : group.names) writer.Listed(name, group.aisle);
  }
  for (const std::string& name : listing.neverListed) writer.Listed(name, 0);
  for (const MissingItem& item : listing.missing) writer.Missing(item);
}

}  // namespace basket::basketlist
