/*
 * Splits a store's sorted items into aisle groups in a single pass, converting each name to UTF-8.
 */
#include "basketlist/listing.h"

#include "basketlist/text_conversion.h"

namespace basket::basketlist {

void GroupByAisle(const ItemList& sorted, std::int16_t count, Listing& listing) {
  for (int i = 1; i <= count; ++i) {
    const ItemRec& item = sorted[i];
    std::string name = CodePageToUtf8(item.Name);
    if (item.Aisle == 0) {
      listing.neverListed.push_back(std::move(name));
      continue;
    }
    // Only the last group is compared, so unsorted aisles 3, 5, 3 would give three groups, two of
    // them for aisle 3.
    if (listing.groups.empty() || listing.groups.back().aisle != item.Aisle) listing.groups.push_back({item.Aisle, {}});
    listing.groups.back().names.push_back(std::move(name));
  }
}

}  // namespace basket::basketlist
