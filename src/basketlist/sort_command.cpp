// basketlist sort: a shopping list in the order of the store's aisles.

#include <optional>
#include <string>
#include <vector>

#include "basketlist/input_text.h"
#include "basketlist/listing.h"
#include "basketlist/listing_formats.h"
#include "basketlist/other_stores.h"
#include "basketlist/printed_output.h"
#include "basketlist/shopping_list_text.h"
#include "basketlist/store.h"
#include "basketlist/store_item_match.h"
#include "basketlist/subcommands.h"
#include "basketlist/suggestions.h"
#include "basketlist/text_conversion.h"
#include "items/aisle_sort.h"

namespace basket::basketlist {

namespace {

struct Unplaced {
  std::u32string name;
  std::optional<std::string> codePage;  // none when the code page cannot spell it
};

// Every item the store has goes into `found` under the store's spelling, as
// the program's shopping list would hold it; the others are given back.
std::vector<Unplaced> PlaceItems(const Store& store, const std::vector<ListedItem>& items, ItemList& found,
                                 std::int16_t& count) {
  std::vector<Unplaced> unplaced;
  for (const ListedItem& item : items) {
    std::optional<std::string> codePage = UnicodeToCodePage(item.name);
    const std::optional<int> match = codePage ? MatchStoreItem(store.items, store.count, *codePage) : std::nullopt;
    if (match) {
      found[++count] = store.items[*match];
    } else {
      unplaced.push_back({item.name, std::move(codePage)});
    }
  }
  return unplaced;
}

// The other stores are read only when some item needs them.
void DescribeMissing(const Store& store, const std::vector<Unplaced>& unplaced, std::ostream& notes,
                     Listing& listing) {
  if (unplaced.empty()) return;
  const SuggestionSearch suggestions(store);
  const std::filesystem::path folder = store.path.has_parent_path() ? store.path.parent_path() : ".";
  const OtherStores others(folder, store.path, notes);
  for (const Unplaced& item : unplaced) {
    listing.missing.push_back({EncodeUtf8(item.name), suggestions.Suggest(item.name),
                               item.codePage ? others.Find(*item.codePage) : std::vector<Sighting>{}});
  }
}

}  // namespace

int RunSort(const Arguments& arguments, Streams& streams) {
  std::optional<PrintCommand> printer = PrinterIfAsked(arguments);
  const std::string& storeOperand = arguments.operands[0];
  const Store store = LoadStore(FindStoreFile(storeOperand, arguments.folder, StoreFileUse::kReading), storeOperand);
  const std::string listOperand = arguments.operands.size() > 1 ? arguments.operands[1] : "-";
  const std::vector<ListedItem> items =
      ReadShoppingList(ReadInputText(listOperand, streams.in), InputLabel(listOperand));

  ItemList found;
  std::int16_t count = 0;
  const std::vector<Unplaced> unplaced = PlaceItems(store, items, found, count);
  SortItemsByAisle(found, count);

  Listing listing{ListingKind::kShoppingList, store.name, {}, {}, {}};
  GroupByAisle(found, count, listing);
  DescribeMissing(store, unplaced, streams.err, listing);
  if (printer) {
    PrintListing(*printer, found, count);
    // What the store does not have is said, as the text listing says it.
    if (!unplaced.empty()) WriteTextListing(Listing{listing.kind, listing.store, {}, {}, listing.missing}, streams.err);
  } else {
    WriteListing(arguments.format, listing, streams.out);
  }
  return unplaced.empty() ? kAllWell : kSomethingToSee;
}

}  // namespace basket::basketlist
