/*
 * Turns the sorted items into the parts of a Listing, looking each quantity up by the unconverted
 * name and storing the name in UTF-8.
 */
#include "basketlist/listings/listing.h"

#include "basketlist/text/text_conversion.h"

namespace basket::basketlist {

void GroupByAisle(const ItemList& sorted, int count, Listing& listing, const Quantities& quantities) {
  for (int i = 1; i <= count; ++i) {
    const ItemRec& item = sorted[i];
    const auto quantity = quantities.find(item.Name.view());
    ListedName listed{CodePageToUtf8(item.Name), quantity == quantities.end() ? 1 : quantity->second};
    if (item.Aisle == 0) {
      listing.neverListed.push_back(std::move(listed));
      continue;
    }
    // Only the last group is compared, so the input must be sorted for an aisle to stay in one
    // group.
    if (listing.groups.empty() || listing.groups.back().aisle != item.Aisle) listing.groups.push_back({item.Aisle, {}});
    listing.groups.back().items.push_back(std::move(listed));
  }
}

}  // namespace basket::basketlist
