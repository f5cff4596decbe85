#pragma once
// A store as basketlist works on it: the file a STORE operand names, loaded
// with the program's own reader, or refused where the program would refuse it.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "items/item_list.h"
#include "items/store_file.h"

namespace basket::basketlist {

struct Store {
  std::string name;  // as the user named it: the operand, or the file's name less ".DAT"
  std::filesystem::path path;
  ItemList items;  // entries 1..count, names trimmed as every listing trims them
  int count = 0;
};

// Whether a STORE operand is a path: one holding a "/" or ending in ".DAT"
// (in any letter case). Anything else is a store name.
[[nodiscard]] bool IsPathOperand(std::string_view operand);

// The file a STORE operand names: a path is taken as it stands, a store name
// is looked up in the folder as the program's store-name prompt does. For
// reading, a name without a file throws CommandFailure.
[[nodiscard]] StoreFile FindStoreFile(std::string_view operand, const std::filesystem::path& folder,
                                      StoreFileUse use);

// A file given as a path, whatever its name: git's temporary files have no
// ".DAT".
[[nodiscard]] StoreFile StoreFileAtPath(const std::filesystem::path& path);

// How a path is shown in messages and listings, in UTF-8: "./Sample.DAT" as
// "Sample.DAT", a name in the code page converted, control characters as
// their glyphs.
[[nodiscard]] std::string ShownPath(const std::filesystem::path& path);

// A save cut short that cannot be finished, since the file was written or
// made anew since: one line, "basketlist: FILE: its last save was cut short
// and cannot be finished; what it was saving is kept in COPY ; the file is as
// it was".
void TellKeptRedoCopy(std::ostream& out, const std::filesystem::path& file, const std::filesystem::path& kept);

// Reads and loads the file as the program does: a file the program's
// store-name prompt refuses (more than MaxItems items, a count below 0) or
// its load stops on (a bad number) throws CommandFailure, as does one that
// cannot be read.
[[nodiscard]] Store LoadStore(const StoreFile& file, std::string name);

// The same load of bytes already read from the file.
[[nodiscard]] Store LoadStore(const StoreFile& file, std::string name, std::string bytes);

// The raw bytes of the file, for a reader of its own.
[[nodiscard]] std::string ReadStoreBytes(const StoreFile& file);

// The same, or none for a file over kLargestDataFile, which is not read.
[[nodiscard]] std::optional<std::string> ReadStoreBytesUnlessTooLarge(const StoreFile& file);

// Loads the store as LoadStore does, for a change that SaveStore writes back:
// the bytes read are what the save compares the file with.
[[nodiscard]] Store LoadStoreToChange(StoreFile& file, std::string name);

// Replaces the file with items 1..count through the program's own safe save,
// in its exact format (the names are padded in place), with the store locked
// for it. Where another program changed the file since it was loaded, this
// change is merged item by item with that program's (a line on `notes` says
// so), or, where that needs a choice, nothing is written. A save that fails throws
// CommandFailure with the system's reason (ReplacementNotAgreed for a file
// that came where none was agreed to be replaced); the old file is then
// whole.
void SaveStore(StoreFile& file, ItemList& items, int count, std::ostream& notes);

}  // namespace basket::basketlist
