#include "items/store_file.h"

#include <cstdint>
#include <string>
#include <system_error>

#include "base/letter_case.h"

namespace basket {

namespace {

bool EntryExists(const std::filesystem::path& path) {
  std::error_code error;
  // A symbolic link counts as the entry even when it points nowhere: a save
  // creates its target.
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// The name of the only entry matching the wanted name ignoring case, if there
// is exactly one. A directory that cannot be listed has no such entry.
std::optional<std::string> SingleCaseMatch(const std::filesystem::path& directory, std::string_view wanted) {
  std::error_code error;
  std::filesystem::directory_iterator entries(directory, error);
  if (error) return std::nullopt;
  std::optional<std::string> match;
  for (const std::filesystem::directory_entry& entry : entries) {
    std::string name = entry.path().filename().string();
    if (!EqualIgnoringCase(name, wanted)) continue;
    if (match) return std::nullopt;
    match = std::move(name);
  }
  return match;
}

}  // namespace

bool IsUsableStoreName(std::string_view fileName) {
  const std::string_view used = fileName.substr(0, kStoreNameLength);
  return !used.empty() && used.find('/') == std::string_view::npos && used.find('\0') == std::string_view::npos;
}

std::optional<StoreFile> ResolveStoreFile(std::string_view fileName, StoreFileUse use,
                                          const std::filesystem::path& directory) {
  if (!IsUsableStoreName(fileName)) return std::nullopt;
  const StoreName storeName(fileName);
  const std::string exactName = storeName.str() + std::string(kDataFileExtension);

  if (EntryExists(directory / exactName)) return StoreFile(storeName, directory / exactName);
  if (std::optional<std::string> match = SingleCaseMatch(directory, exactName)) {
    return StoreFile(storeName, directory / *match);
  }
  if (use == StoreFileUse::kCreating) return StoreFile(storeName, directory / exactName);
  return std::nullopt;
}

}  // namespace basket
