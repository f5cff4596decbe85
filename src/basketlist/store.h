#pragma once
// A store as basketlist works on it: the file a STORE operand names, loaded
// with the program's own reader, or refused where the program would refuse it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "items/item_list.h"
#include "items/store_file.h"

namespace basket::basketlist {

struct Store {
  std::string name;  // as the user named it: the operand, or the file's name less ".DAT"
  std::filesystem::path path;
  ItemList items;  // entries 1..count, names trimmed as every listing trims them
  std::int16_t count = 0;
};

// The file a STORE operand names. An operand holding a "/" or ending in ".DAT"
// (in any letter case) is a path and is taken as it stands; anything else is
// a store name, looked up in the folder as the program's store-name prompt
// does. For reading, a name without a file throws CommandFailure.
[[nodiscard]] StoreFile FindStoreFile(std::string_view operand, const std::filesystem::path& folder,
                                      StoreFileUse use);

// How a path is shown in messages and listings, in UTF-8: "./Sample.DAT" as
// "Sample.DAT", a name in the code page converted, control characters as
// their glyphs.
[[nodiscard]] std::string ShownPath(const std::filesystem::path& path);

// Reads and loads the file as the program does: a file the program's
// store-name prompt refuses (more than MaxItems items, a count below 0) or
// its load stops on (a bad number) throws CommandFailure, as does one that
// cannot be read.
[[nodiscard]] Store LoadStore(const StoreFile& file, std::string name);

// The same load of bytes already read from the file.
[[nodiscard]] Store LoadStore(const StoreFile& file, std::string name, std::string bytes);

// The raw bytes of the file, for a reader of its own.
[[nodiscard]] std::string ReadStoreBytes(const StoreFile& file);

// Replaces the file with items 1..count through the program's own safe save,
// in its exact format (the names are padded in place). A save that fails
// throws CommandFailure with the system's reason; the old file is then whole.
void SaveStore(const StoreFile& file, ItemList& items, std::int16_t count);

}  // namespace basket::basketlist
