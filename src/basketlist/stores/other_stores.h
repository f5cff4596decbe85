#pragma once
// The other stores in a store's folder, for telling where else an item is.

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "basketlist/stores/store.h"

namespace basket::basketlist {

struct Sighting {
  std::string store;  // the store's file name less ".DAT", in UTF-8
  std::int16_t aisle = 0;
};

class OtherStores {
 public:
  // Every ".DAT" file (the extension in any letter case) in the folder but
  // `except` itself, by file name, each loaded with the program's reader. A
  // file the reader refuses is left out with a note on `notes`.
  OtherStores(const std::filesystem::path& folder, const std::filesystem::path& except, std::ostream& notes);

  // The stores that have the name (code-page bytes), matched as a shopping
  // list item is, with its aisle there.
  [[nodiscard]] std::vector<Sighting> Find(std::string_view name) const;

 private:
  std::vector<Store> stores_;
};

}  // namespace basket::basketlist
