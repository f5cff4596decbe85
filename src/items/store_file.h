#pragma once
// Which file on disk is a store's data file.
//
// The store's file is FileName + ".DAT" in the program's directory, the name
// spelt in UTF-8 as the system's file names are (the code page's "Caf\x82" is
// "Café.DAT" on disk); the text inside the file stays in the code page. The
// file is
// chosen once, at the file-name prompt, and the StoreFile made there is what
// the screens of that menu choice pass along: the load and every save of the
// choice go to its Path(), so one store never ends up split over two files
// (say "sample.dat" read and "Sample.DAT" written). It also keeps what this
// run last read from that file or wrote to it (store_baseline.h), which every
// save of the choice compares the file with.

#include <filesystem>
#include <optional>
#include <string_view>

#include "base/short_string.h"
#include "items/store_baseline.h"

namespace basket {

inline constexpr int kStoreNameLength = 8;
using StoreName = ShortString<kStoreNameLength>;

inline constexpr std::string_view kDataFileExtension = ".DAT";

class StoreFile {
 public:
  StoreFile(StoreName fileName, std::filesystem::path path)
      : fileName_(std::move(fileName)), path_(std::move(path)) {}

  // The store name as typed.
  [[nodiscard]] const StoreName& FileName() const { return fileName_; }
  // The file that is read and replaced.
  [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

  // What this run last knew of the file; until told otherwise, a save
  // replaces whatever the file holds.
  [[nodiscard]] const StoreBaseline& Baseline() const { return baseline_; }
  void SetBaseline(StoreBaseline baseline) { baseline_ = std::move(baseline); }

 private:
  StoreName fileName_;
  std::filesystem::path path_;
  StoreBaseline baseline_ = StoreBaseline::ReplaceAnything();
};

// A name that can stand for a store: its first kStoreNameLength characters
// (the part that is used) are not empty and hold no "/" or NUL, which would
// put the data file outside the directory or cut its name short.
[[nodiscard]] bool IsUsableStoreName(std::string_view fileName);

enum class StoreFileUse {
  kReading,   // choices 1 to 3: an existing store
  kCreating,  // choice 4: a new list that replaces any file of the store
};

// The store's file in the directory. For the UTF-8 spelling of FileName
// first, then for its code page spelling (which files written before the
// names were spelt in UTF-8 have; for an ASCII name both are the same):
// - the spelling + ".DAT" when an entry of exactly that name exists;
// - else the one entry whose name equals it ignoring ASCII letter case, if
//   there is exactly one.
// Without such an entry: for reading, none (no such store); for creating, the
// UTF-8 spelling + ".DAT". For creating, an entry that leads to a directory,
// a device, a pipe or a socket, or through a link that a save would not
// follow (another user's in a shared folder, one that leads nowhere, a loop),
// gives none: no data file can take its place. A name that is not usable
// gives none for either use.
[[nodiscard]] std::optional<StoreFile> ResolveStoreFile(std::string_view fileName, StoreFileUse use,
                                                        const std::filesystem::path& directory = ".");

// Whether the store's file exists (after the links a save follows) as a plain
// file, whose list a save would replace.
[[nodiscard]] bool HasDataFile(const StoreFile& store);

}  // namespace basket
