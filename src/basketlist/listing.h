#pragma once
// What sort and show print, whatever the format: the listed items grouped by
// aisle in the program's order, the items of aisle 0 (which the program never
// lists), and for a shopping list the items the store does not have.

#include <cstdint>
#include <string>
#include <vector>

#include "basketlist/other_stores.h"
#include "items/item_list.h"

namespace basket::basketlist {

struct AisleGroup {
  std::int16_t aisle = 0;
  std::vector<std::string> names;  // UTF-8
};

struct MissingItem {
  std::string name;                      // UTF-8, as the list has it
  std::vector<std::string> suggestions;  // the store's names, best first
  std::vector<Sighting> elsewhere;       // the other stores that have it
};

enum class ListingKind {
  kStore,         // show: a store's whole list
  kShoppingList,  // sort: a shopping list, which may have missing items
};

struct Listing {
  ListingKind kind = ListingKind::kStore;
  std::string store;
  std::vector<AisleGroup> groups;  // the listed aisles, in the program's order
  std::vector<std::string> neverListed;
  std::vector<MissingItem> missing;
};

// Items 1..count, already sorted by aisle, into groups: a group ends where
// the aisle changes, and the items of aisle 0 go to neverListed, in order.
void GroupByAisle(const ItemList& sorted, std::int16_t count, Listing& listing);

}  // namespace basket::basketlist
