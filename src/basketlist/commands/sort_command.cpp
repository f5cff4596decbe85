// basketlist sort: a shopping list in the order of the store's aisles.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "basketlist/commands/input_text.h"
#include "basketlist/commands/printed_output.h"
#include "basketlist/commands/subcommands.h"
#include "basketlist/listings/listing.h"
#include "basketlist/listings/listing_formats.h"
#include "basketlist/reading/shopping_list_text.h"
#include "basketlist/stores/other_stores.h"
#include "basketlist/stores/store.h"
#include "basketlist/stores/store_item_match.h"
#include "basketlist/stores/suggestions.h"
#include "basketlist/text/text_conversion.h"
#include "items/aisle_sort.h"

namespace basket::basketlist {

namespace {

// The first of the line's readings for which `names` says yes, given its
// code-page spelling; none when no reading has one.
const Reading* FirstNaming(const LineReadings& readings, const std::function<bool(const std::string&)>& names) {
  for (const Reading& reading : readings.tried) {
    const std::optional<std::string> codePage = UnicodeToCodePage(reading.name);
    if (codePage && names(*codePage)) return &reading;
  }
  return nullptr;
}

// The items of the list the store has, each once, under the store's
// spelling and in the order in which the list first names them, as the
// program's shopping list would hold them; with how many of each are wanted.
struct Placed {
  ItemList found;
  int count = 0;
  Quantities quantities;
  std::vector<const ListedItem*> unplaced;  // the lines none of whose readings the store has
};

void Place(const Store& store, const ListedItem& item, Placed& placed) {
  std::optional<int> match;
  const Reading* reading = FirstNaming(item.readings, [&](const std::string& name) {
    match = MatchStoreItem(store.items, store.count, name);
    return match.has_value();
  });
  if (reading == nullptr) {
    placed.unplaced.push_back(&item);
    return;
  }
  const ItemRec& stored = store.items[*match];
  const auto [entry, isNew] = placed.quantities.emplace(stored.Name.str(), 0);
  entry->second += reading->quantity;
  if (isNew) placed.found[++placed.count] = stored;
}

// Where the store lacks an item, the other stores of its folder may have it
// under one of the line's readings; else it is listed under the reading
// that stands for it. Lines that name the same item (ignoring letter case)
// are one item. The other stores are read only when some item needs them.
void DescribeMissing(const Store& store, const std::vector<const ListedItem*>& unplaced, std::ostream& notes,
                     Listing& listing) {
  if (unplaced.empty()) return;
  const SuggestionSearch suggestions(store);
  const std::filesystem::path folder = store.path.has_parent_path() ? store.path.parent_path() : ".";
  const OtherStores others(folder, store.path, notes);
  std::map<std::u32string, std::size_t> missingByName;
  for (const ListedItem* item : unplaced) {
    std::vector<Sighting> sightings;
    const Reading* reading = FirstNaming(item->readings, [&](const std::string& name) {
      sightings = others.Find(name);
      return !sightings.empty();
    });
    if (reading == nullptr) reading = &item->readings.tried[item->readings.fallback];
    const auto [entry, isNew] = missingByName.emplace(FoldedName(reading->name), listing.missing.size());
    if (isNew) {
      listing.missing.push_back(
          {EncodeUtf8(reading->name), reading->quantity, suggestions.Suggest(reading->name), std::move(sightings)});
    } else {
      listing.missing[entry->second].quantity += reading->quantity;
    }
  }
}

// A ticked line is bought already; the note says it was not forgotten.
void TellTickedLeftOut(int ticked, const std::string& listLabel, std::ostream& notes) {
  if (ticked == 0) return;
  notes << "basketlist: " << listLabel << ": " << ticked << (ticked == 1 ? " ticked line" : " ticked lines")
        << " left out (--include-ticked lists them)\n";
}

}  // namespace

int RunSort(const Arguments& arguments, Streams& streams) {
  std::optional<PrintCommand> printer = PrinterIfAsked(arguments);
  const std::string& storeOperand = arguments.operands[0];
  const Store store = LoadStore(FindStoreFile(storeOperand, arguments.folder, StoreFileUse::kReading), storeOperand);
  const std::string listOperand = arguments.operands.size() > 1 ? arguments.operands[1] : "-";
  const std::string listLabel = InputLabel(listOperand);
  const ListedItems list = ReadShoppingList(ReadInputText(listOperand, streams.in), listLabel,
                                             arguments.includeTicked ? TickedLines::kListed : TickedLines::kLeftOut);
  TellTickedLeftOut(list.ticked, listLabel, streams.err);

  Placed placed;
  for (const ListedItem& item : list.items) Place(store, item, placed);
  SortItemsByAisle(placed.found, placed.count);

  Listing listing{ListingKind::kShoppingList, store.name, {}, {}, {}};
  GroupByAisle(placed.found, placed.count, listing, placed.quantities);
  DescribeMissing(store, placed.unplaced, streams.err, listing);
  if (printer) {
    PrintListing(*printer, placed.found, placed.count, placed.quantities);
    // What the store does not have is said, as the text listing says it.
    if (!placed.unplaced.empty()) {
      WriteTextListing(Listing{listing.kind, listing.store, {}, {}, listing.missing}, streams.err);
    }
  } else {
    WriteListing(arguments.format, listing, streams.out);
  }
  return placed.unplaced.empty() ? kAllWell : kSomethingToSee;
}

}  // namespace basket::basketlist
