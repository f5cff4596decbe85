// basketlist show: a store's whole list in the order of its aisles.

#include <optional>

#include "basketlist/commands/printed_output.h"
#include "basketlist/commands/subcommands.h"
#include "basketlist/listings/listing.h"
#include "basketlist/listings/listing_formats.h"
#include "basketlist/stores/store.h"
#include "items/aisle_sort.h"

namespace basket::basketlist {

int RunShow(const Arguments& arguments, Streams& streams) {
  std::optional<PrintCommand> printer = PrinterIfAsked(arguments);
  const std::string& storeOperand = arguments.operands[0];
  Store store = LoadStore(FindStoreFile(storeOperand, arguments.folder, StoreFileUse::kReading), storeOperand);
  // Sorting changes only the list in memory, as nothing here saves it. It comes before the choice
  // of output because PrintListing expects a sorted list and the listing is built from the same
  // one.
  SortItemsByAisle(store.items, store.count);
  if (printer) {
    // No quantities are passed, so no item gets an "x" and a number after its aisle.
    PrintListing(*printer, store.items, store.count);
    return kAllWell;
  }
  Listing listing{ListingKind::kStore, store.name, {}, {}, {}};
  GroupByAisle(store.items, store.count, listing);
  WriteListing(arguments.format, listing, streams.out);
  return kAllWell;
}

}  // namespace basket::basketlist
