// basketlist diff: what two stores have in common and where, and what only
// one of them has. Items are matched by exact name, as the program finds
// them; a name a store holds twice counts with its first item only. As diff
// and cmp do, it exits with 1 when the two differ.

#include <optional>
#include <string>
#include <vector>

#include "basketlist/commands/subcommands.h"
#include "basketlist/stores/store.h"
#include "basketlist/text/text_conversion.h"
#include "items/item_lookup.h"

namespace basket::basketlist {

namespace {

struct Section {
  std::string heading;
  std::vector<std::string> lines;
};

bool IsFirstOfItsName(const Store& store, int index) {
  return FindItem(store.items, store.count, store.items[index].Name) == index;
}

std::string ItemLine(const ItemRec& item) { return CodePageToUtf8(item.Name) + ": " + std::to_string(item.Aisle); }

std::string BothLine(const ItemRec& first, const ItemRec& second) {
  return ItemLine(first) + ", " + std::to_string(second.Aisle);
}

// The items of `store` that `other` lacks.
Section OnlyIn(const Store& store, const Store& other) {
  Section only{"Only in " + store.name, {}};
  for (int i = 1; i <= store.count; ++i) {
    if (IsFirstOfItsName(store, i) && !FindItem(other.items, other.count, store.items[i].Name)) {
      only.lines.push_back(ItemLine(store.items[i]));
    }
  }
  return only;
}

void WriteSections(const std::vector<Section>& sections, std::ostream& out) {
  bool started = false;
  for (const Section& section : sections) {
    if (section.lines.empty()) continue;
    if (started) out << '\n';
    started = true;
    out << section.heading << '\n';
    for (const std::string& line : section.lines) out << "  " << line << '\n';
  }
  if (!started) out << "No items.\n";
}

}  // namespace

int RunDiff(const Arguments& arguments, Streams& streams) {
  std::vector<Store> stores;
  for (const std::string& operand : arguments.operands) {
    stores.push_back(LoadStore(FindStoreFile(operand, arguments.folder, StoreFileUse::kReading), operand));
  }
  const Store& first = stores[0];
  const Store& second = stores[1];
  const std::string both = " (" + first.name + ", " + second.name + ")";
  Section moved{"In both, different aisles" + both, {}};
  Section same{"In both, same aisle" + both, {}};
  for (int i = 1; i <= first.count; ++i) {
    const std::optional<int> match = FindItem(second.items, second.count, first.items[i].Name);
    if (!IsFirstOfItsName(first, i) || !match) continue;
    const ItemRec& there = second.items[*match];
    (there.Aisle == first.items[i].Aisle ? same : moved).lines.push_back(BothLine(first.items[i], there));
  }
  const Section onlyInFirst = OnlyIn(first, second);
  const Section onlyInSecond = OnlyIn(second, first);
  WriteSections({moved, same, onlyInFirst, onlyInSecond}, streams.out);
  const bool differ = !moved.lines.empty() || !onlyInFirst.lines.empty() || !onlyInSecond.lines.empty();
  return differ ? kSomethingToSee : kAllWell;
}

}  // namespace basket::basketlist
