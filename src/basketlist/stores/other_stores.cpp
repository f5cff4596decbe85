/*
 * Loads the other data files of a folder once, when an OtherStores is made, and keeps them in
 * memory, so Find opens no file and answers from what was read then. The paths are sorted before
 * loading, which gives both the notes and the sightings the order of the files. A file whose load
 * throws CommandFailure costs one note, and the loop goes on to the next.
 */
#include "basketlist/stores/other_stores.h"

#include <algorithm>
#include <system_error>

#include "base/letter_case.h"
#include "basketlist/stores/store.h"
#include "basketlist/stores/store_item_match.h"
#include "basketlist/text/command_failure.h"

namespace basket::basketlist {

namespace {

bool IsDataFileName(std::string_view name) {
  // Strictly longer, so that a file named ".DAT" and nothing more is no store.
  return name.size() > kDataFileExtension.size() &&
         EqualIgnoringCase(name.substr(name.size() - kDataFileExtension.size()), kDataFileExtension);
}

bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  const bool same = std::filesystem::equivalent(a, b, error);
  // Where the system cannot compare the two, their spelling decides: "./A.DAT" and "A.DAT" still
  // count as one file.
  return error ? a.lexically_normal() == b.lexically_normal() : same;
}

std::vector<std::filesystem::path> DataFilesIn(const std::filesystem::path& folder,
                                               const std::filesystem::path& except) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // A folder that cannot be opened gives an empty list, and an error midway keeps the files found
  // so far; neither throws.
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::filesystem::path& path = entry->path();
    if (IsDataFileName(path.filename().string()) && !IsSameFile(path, except)) files.push_back(path);
  }
  // A directory is listed in no promised order.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

OtherStores::OtherStores(const std::filesystem::path& folder, const std::filesystem::path& except,
                         std::ostream& notes) {
  for (const std::filesystem::path& path : DataFilesIn(folder, except)) {
    const std::string stem = path.stem().string();
    try {
      // Named as the file is spelt: in UTF-8, or in the code page of old.
      stores_.push_back(LoadStore(StoreFile(StoreName(stem), path), ShownPath(stem)));
    } catch (const CommandFailure& refused) {
      notes << "basketlist: " << refused.File() << ": left out of the other stores: " << refused.Reason() << '\n';
    }
  }
}

std::vector<Sighting> OtherStores::Find(std::string_view name) const {
  std::vector<Sighting> sightings;
  for (const Store& store : stores_) {
    if (const std::optional<int> found = MatchStoreItem(store.items, store.count, name)) {
      sightings.push_back({store.name, store.items[*found].Aisle});
    }
  }
  return sightings;
}

}  // namespace basket::basketlist
