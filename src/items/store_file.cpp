#include "items/store_file.h"

#include <cstdint>
#include <string>
#include <system_error>

#include "base/cp437.h"
#include "base/letter_case.h"
#include "base/utf8.h"
#include "files/entry_walk.h"

namespace basket {

namespace {

bool EntryExists(const std::filesystem::path& path) {
  std::error_code error;
  // A symbolic link counts as the entry even when it points nowhere: the name
  // is taken, and no other spelling of it is chosen instead.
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

// The entry of the store's file under one spelling of its name: the exact
// name, else its only match ignoring case.
std::optional<std::filesystem::path> FindEntry(const std::filesystem::path& directory, const std::string& fileName) {
  if (EntryExists(directory / fileName)) return directory / fileName;
  if (std::optional<std::string> match = SingleCaseMatch(directory, fileName)) return directory / *match;
  return std::nullopt;
}

// The name as the system's file names spell it: each code page character as
// the Unicode character it shows, in UTF-8. An ASCII name stays as it is.
std::string Utf8Spelling(std::string_view codePageText) {
  std::string spelling;
  for (const char c : codePageText) AppendUtf8(spelling, cp437::ToUnicode(static_cast<std::uint8_t>(c)));
  return spelling;
}

// Whether a data file can be written at the path: nothing there yet or a
// plain file, reached as a save reaches it; what cannot be examined is left to
// the save.
bool CanHoldDataFile(const std::filesystem::path& path) {
  return ExamineEntry(DefaultFileSystem(), path) != EntryKind::kUnusable;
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
  const std::string utf8Name = Utf8Spelling(storeName) + std::string(kDataFileExtension);
  const std::string codePageName = storeName.str() + std::string(kDataFileExtension);

  std::optional<std::filesystem::path> found = FindEntry(directory, utf8Name);
  if (!found && codePageName != utf8Name) found = FindEntry(directory, codePageName);
  if (use == StoreFileUse::kReading) {
    if (!found) return std::nullopt;
    return StoreFile(storeName, *found);
  }
  const std::filesystem::path path = found.value_or(directory / utf8Name);
  if (!CanHoldDataFile(path)) return std::nullopt;
  return StoreFile(storeName, path);
}

bool HasDataFile(const StoreFile& store) {
  return ExamineEntry(DefaultFileSystem(), store.Path()) == EntryKind::kPlainFile;
}

}  // namespace basket
