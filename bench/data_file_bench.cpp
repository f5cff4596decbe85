// Loading and saving a full store: a data file of MaxItems items, in a fresh
// temporary folder (TMPDIR chooses the disk). The save is the real safe save,
// syncs included; the parse and format runs show the share that is not the
// disk's, and the merge runs what a save does when another program changed
// the file meanwhile.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "items/data_file_formatter.h"
#include "items/data_file_parser.h"
#include "items/load_data_file.h"
#include "items/save_data_file.h"
#include "items/store_merge.h"

namespace basket {
namespace {

class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "basket-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~BenchFolder() { std::filesystem::remove_all(path_); }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  [[nodiscard]] StoreFile Store() const { return StoreFile(StoreName("Bench"), path_ / "Bench.DAT"); }

 private:
  std::filesystem::path path_;
};

// A full list of varied names of 4 to 15 characters over 12 aisles.
void FillFullList(ItemList& list) {
  static const char* const kWords[] = {"Fresh", "Frozen", "Canned", "Sliced", "Whole", "Organic", "Dried", "Baby"};
  static const char* const kThings[] = {"beans", "peas", "bread", "cheese", "apples", "soup", "rice", "chicken",
                                        "tea", "juice", "corn", "oats"};
  for (int i = 1; i <= MaxItems; ++i) {
    const std::size_t index = static_cast<std::size_t>(i);
    list[i].Name = std::string(kWords[index % 8]) + " " + kThings[(index / 8) % 12] + " " + std::to_string(i);
    list[i].Aisle = static_cast<std::int16_t>(1 + i % 12);
  }
}

std::string FullFileBytes() {
  ItemList list;
  FillFullList(list);
  return FormatDataFile(list, MaxItems);
}

void BM_LoadDataFile(benchmark::State& state) {
  BenchFolder folder;
  ItemList list;
  FillFullList(list);
  StoreFile store = folder.Store();
  SaveDataFile(store, list, MaxItems, DefaultFileSystem());
  int count = 0;
  for (auto _ : state) {
    std::optional<OpenedDataFile> file = TryOpenDataFile(folder.Store(), DefaultFileSystem());
    LoadDataFile(std::move(*file), list, count);
    benchmark::DoNotOptimize(count);
  }
  if (count != MaxItems) state.SkipWithError("the file did not load whole");
}
BENCHMARK(BM_LoadDataFile);

void BM_SaveDataFile(benchmark::State& state) {
  BenchFolder folder;
  ItemList list;
  FillFullList(list);
  // As the editing screens save: each save compares the file with the last.
  StoreFile store = folder.Store();
  for (auto _ : state) SaveDataFile(store, list, MaxItems, DefaultFileSystem());
  const auto bytes = static_cast<double>(std::filesystem::file_size(folder.Store().Path()));
  state.counters["bytes_written"] = benchmark::Counter(bytes);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_SaveDataFile)->Unit(benchmark::kMicrosecond);

void BM_ParseDataFile(benchmark::State& state) {
  const std::string bytes = FullFileBytes();
  ItemList list;
  for (auto _ : state) benchmark::DoNotOptimize(ParseDataFile(bytes, list));
}
BENCHMARK(BM_ParseDataFile);

void BM_FormatDataFile(benchmark::State& state) {
  ItemList list;
  FillFullList(list);
  for (auto _ : state) benchmark::DoNotOptimize(FormatDataFile(list, MaxItems));
}
BENCHMARK(BM_FormatDataFile);

// A full list merged with the file another program left: the file sorted by
// aisle (as an export, a spreadsheet and an import leave it) with every tenth
// item changed there, and every seventh of the others changed here.
void BM_MergeFullLists(benchmark::State& state) {
  ItemList list;
  FillFullList(list);
  std::vector<ItemRec> loaded;
  for (int i = 1; i <= MaxItems; ++i) {
    list[i].Origin = i;
    loaded.push_back(list[i]);
  }
  std::vector<ItemRec> here = loaded;
  for (std::size_t i = 3; i < here.size(); i += 7) here[i].Aisle = i % 10 == 0 ? here[i].Aisle : std::int16_t{40};
  std::vector<ItemRec> file = loaded;
  for (std::size_t i = 0; i < file.size(); i += 10) file[i].Name = "Changed " + std::to_string(i);
  std::stable_sort(file.begin(), file.end(), [](const ItemRec& a, const ItemRec& b) { return a.Aisle < b.Aisle; });
  std::size_t merged = 0;
  for (auto _ : state) {
    const MergeOutcome outcome = MergeChanges(loaded, here, file, {});
    merged = outcome.items.size();
    benchmark::DoNotOptimize(merged);
  }
  if (merged != static_cast<std::size_t>(MaxItems)) state.SkipWithError("the merge left conflicts or lost items");
}
BENCHMARK(BM_MergeFullLists)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace basket

BENCHMARK_MAIN();
