// The CSV listing: a header row, then one row an item in the listing's order.
// A store's listing has the columns of an exported store (item, aisle), so it
// can be imported again; a shopping list's adds the suggestions and the other
// stores of each item not found, whose aisle is left empty, and last the
// quantity, so that a reader of the columns before it reads them as ever.
// Text cells are guarded against formulas, as export guards its names.

#include <string>
#include <vector>

#include "basketlist/listings/listing_formats.h"
#include "basketlist/text/csv.h"
#include "basketlist/text/spreadsheet_cells.h"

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

// The cells a shopping list's row has after the item and the aisle.
struct ShoppingCells {
  std::string suggestions;
  std::string otherStores;
  std::string quantity;
};

class CsvWriter {
 public:
  CsvWriter(std::ostream& out, ListingKind kind) : out_(out), shoppingList_(kind == ListingKind::kShoppingList) {}

  void Header() {
    Row(std::string(kItemColumn), std::string(kAisleColumn), {"suggestions", "other_stores", "quantity"});
  }
  void Listed(const ListedName& item, std::int16_t aisle) {
    Row(GuardedCell(item.name), std::to_string(aisle), {"", "", std::to_string(item.quantity)});
  }
  void Missing(const MissingItem& item) {
    Row(GuardedCell(item.name), "",
        {GuardedCell(Joined(item.suggestions)), GuardedCell(ElsewhereField(item.elsewhere)),
         std::to_string(item.quantity)});
  }

 private:
  void Row(std::string item, std::string aisle, ShoppingCells shopping) {
    std::vector<std::string> cells{std::move(item), std::move(aisle)};
    if (shoppingList_) {
      cells.insert(cells.end(), {std::move(shopping.suggestions), std::move(shopping.otherStores),
                                 std::move(shopping.quantity)});
    }
    out_ << CsvLine(cells);
  }

  std::ostream& out_;
  bool shoppingList_;
};

}  // namespace

void WriteCsvListing(const Listing& listing, std::ostream& out) {
  CsvWriter writer(out, listing.kind);
  writer.Header();
  for (const AisleGroup& group : listing.groups) {
    for (const ListedName& item : group.items) writer.Listed(item, group.aisle);
  }
  for (const ListedName& item : listing.neverListed) writer.Listed(item, 0);
  for (const MissingItem& item : listing.missing) writer.Missing(item);
}

}  // namespace basket::basketlist
