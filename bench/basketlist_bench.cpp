// basketlist sort at its largest: a shopping list of MaxItems items against a
// store of MaxItems items, none of them found as written, so that every item
// gets its suggestions and is looked for in every other store of the folder.
// Each list item is one letter swap away from a store name; the other stores
// hold the list's names themselves. The whole command runs, from reading the
// store and the list to the listing, on one core. The other runs vary the
// store's size and the number of other stores, to show how the cost grows.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "basketlist/commands/basketlist.h"
#include "basketlist/stores/suggestions.h"
#include "items/data_file_formatter.h"
#include "items/item_rec.h"

namespace basket::basketlist {
namespace {

// "Frozen peas 17": varied names of up to 15 characters.
std::string StoreItemName(int i) {
  static const char* const kWords[] = {"Fresh", "Frozen", "Canned", "Sliced", "Whole", "Dried", "Baby"};
  static const char* const kThings[] = {"beans", "peas", "bread", "soup", "rice", "tea", "corn", "oats"};
  const auto index = static_cast<std::size_t>(i);
  return std::string(kWords[index % 7]) + " " + kThings[(index / 7) % 8] + " " + std::to_string(i);
}

// The same name with its first two letters swapped: "rFozen peas 17".
std::string ListItemName(int i) {
  std::string name = StoreItemName(i);
  std::swap(name[0], name[1]);
  return name;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string StoreBytes(int items, const std::function<std::string(int)>& name) {
  ItemList list;
  for (int i = 1; i <= items; ++i) {
    list[i].Name = name(i);
    list[i].Aisle = static_cast<std::int16_t>(1 + i % 12);
  }
  return FormatDataFile(list, items);
}

class SortFolder {
 public:
  SortFolder(int storeItems, int otherStores) {
    std::string pattern = (std::filesystem::temp_directory_path() / "basketlist-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    WriteFile(path_ / "Home.DAT", StoreBytes(storeItems, StoreItemName));
    for (int s = 1; s <= otherStores; ++s) {
      WriteFile(path_ / ("Other" + std::to_string(s) + ".DAT"), StoreBytes(MaxItems, ListItemName));
    }
    std::string list;
    for (int i = 1; i <= MaxItems; ++i) list += ListItemName(i) + "\n";
    WriteFile(path_ / "list.txt", list);
  }
  ~SortFolder() { std::filesystem::remove_all(path_); }
  SortFolder(const SortFolder&) = delete;
  SortFolder& operator=(const SortFolder&) = delete;

  [[nodiscard]] std::vector<std::string> SortWords() const {
    return {"--dir", path_.string(), "sort", "Home", (path_ / "list.txt").string()};
  }

 private:
  std::filesystem::path path_;
};

// Store items, other stores.
void BM_SortCommand(benchmark::State& state) {
  const SortFolder folder(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const std::vector<std::string> words = folder.SortWords();
  std::size_t written = 0;
  for (auto _ : state) {
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    Streams streams{in, out, err};
    if (RunBasketlist(words, streams) != 1 || !err.str().empty()) state.SkipWithError("sort did not run as meant");
    written = out.str().size();
    benchmark::DoNotOptimize(written);
  }
  state.counters["output_bytes"] = static_cast<double>(written);
  state.counters["names_compared"] =
      static_cast<double>(MaxItems) * static_cast<double>(state.range(0) + state.range(1) * MaxItems);
}
BENCHMARK(BM_SortCommand)
    ->ArgNames({"store", "others"})
    ->Args({300, 20})
    ->Args({300, 0})
    ->Args({300, 10})
    ->Args({75, 20})
    ->Args({150, 20})
    ->Unit(benchmark::kMillisecond);

// The suggestion search alone: MaxItems names against a store of the given size.
void BM_Suggestions(benchmark::State& state) {
  Store store;
  store.count = static_cast<int>(state.range(0));
  for (int i = 1; i <= store.count; ++i) store.items[i].Name = StoreItemName(i);
  std::vector<std::u32string> names;
  for (int i = 1; i <= MaxItems; ++i) {
    const std::string name = ListItemName(i);
    names.emplace_back(name.begin(), name.end());
  }
  for (auto _ : state) {
    const SuggestionSearch search(store);
    std::size_t offered = 0;
    for (const std::u32string& name : names) offered += search.Suggest(name).size();
    benchmark::DoNotOptimize(offered);
  }
}
BENCHMARK(BM_Suggestions)->Arg(75)->Arg(150)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace basket::basketlist

BENCHMARK_MAIN();
