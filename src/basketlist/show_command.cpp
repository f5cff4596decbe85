// basketlist show: a store's whole list in the order of its aisles.

#include "basketlist/listing.h"
#include "basketlist/store.h"
#include "basketlist/subcommands.h"
#include "items/aisle_sort.h"

namespace basket::basketlist {

int RunShow(const Arguments& arguments, Streams& streams) {
  const std::string& storeOperand = arguments.operands[0];
  Store store = LoadStore(FindStoreFile(storeOperand, arguments.folder, StoreFileUse::kReading), storeOperand);
  SortItemsByAisle(store.items, store.count);
  Listing listing{ListingKind::kStore, store.name, {}, {}, {}};
  GroupByAisle(store.items, store.count, listing);
  WriteListing(arguments.format, listing, streams.out);
  return kAllWell;
}

}  // namespace basket::basketlist
