#pragma once
// What sort and show print, whatever the format: the listed items grouped by
// aisle in the program's order, the items of aisle 0 (which the program never
// lists), and for a shopping list the items the store does not have, each
// item of a shopping list with the quantity the list asks for.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "basketlist/stores/other_stores.h"
#include "items/item_list.h"

namespace basket::basketlist {

struct ListedName {
  std::string name;  // UTF-8
  int quantity = 1;  // a store's own listing has 1 of each
};

struct AisleGroup {
  std::int16_t aisle = 0;
  std::vector<ListedName> items;
};

struct MissingItem {
  std::string name;                      // UTF-8, as the list has it
  int quantity = 1;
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
  std::vector<ListedName> neverListed;
  std::vector<MissingItem> missing;
};

// How many of each item a shopping list asks for, by the item's name in the
// code page; an item not in it counts 1.
using Quantities = std::map<std::string, int, std::less<>>;

// Items 1..count, already sorted by aisle, into groups: a group ends where
// the aisle changes, and the items of aisle 0 go to neverListed, in order.
void GroupByAisle(const ItemList& sorted, int count, Listing& listing, const Quantities& quantities = {});

}  // namespace basket::basketlist
