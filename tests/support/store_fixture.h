#pragma once
// A store on disk and loaded into the master list, as the editing choice of
// the main menu loads it, for the screens that change a store's list.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "items/load_data_file.h"
#include "items/opened_data_file.h"
#include "items/store_file.h"
#include "support/screen_fixture.h"

namespace basket::testing {

struct StoredItem {
  std::string name;  // trimmed
  std::int16_t aisle;
  friend bool operator==(const StoredItem&, const StoredItem&) = default;
};

// A data file's bytes, spelt out here rather than taken from the program's
// writer: the count, a line holding one blank, then each name padded to 15
// characters and directly followed by its aisle; every line ends in CR LF.
inline std::string DataFileBytes(const std::vector<StoredItem>& items) {
  std::string bytes = std::to_string(items.size()) + "\r\n \r\n";
  for (const StoredItem& item : items) {
    bytes += item.name + std::string(15 - item.name.size(), ' ') + std::to_string(item.aisle) + "\r\n";
  }
  return bytes;
}

class StoreFixture : public ScreenFixture {
 protected:
  // A line past the count: the reader ignores it and any save drops it, so the
  // bytes show whether the file was written even when no item changed.
  static constexpr std::string_view kUncountedLine = "Stale          9\r\n";

  // Puts the store "Shop" on disk and loads it into MasterList and MasterCount,
  // the bytes read being what its saves compare the file with.
  void LoadShop(const std::vector<StoredItem>& items) {
    stored = DataFileBytes(items) + std::string(kUncountedLine);
    PutStore("Shop.DAT", stored);
    shop.emplace(*ResolveStoreFile("Shop", StoreFileUse::kReading, folder.Path()));
    std::optional<OpenedDataFile> file = TryOpenDataFile(*shop, files);
    ASSERT_TRUE(file.has_value());
    shop->SetBaseline(StoreBaseline::Loaded(std::string(file->Bytes())));
    LoadDataFile(std::move(*file), app.lists.MasterList, MasterCount);
  }

  [[nodiscard]] std::string ShopBytes() const { return StoreBytes("Shop.DAT"); }

  std::optional<StoreFile> shop;
  std::string stored;  // the bytes put on disk
  int MasterCount = 0;
};

}  // namespace basket::testing
