#pragma once
// A store's data file, opened at the file-name prompt and loaded later.
//
// The whole file is read at the open and the file is closed at once, so no
// data file stays open while a screen waits for the user; the object holds
// the bytes until LoadDataFile consumes it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files/file_system.h"
#include "items/item_rec.h"
#include "items/store_file.h"

namespace basket {

class OpenedDataFile {
 public:
  explicit OpenedDataFile(std::string bytes) : bytes_(std::move(bytes)) {}

  [[nodiscard]] std::string_view Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// Why a store's file gave no OpenedDataFile, for callers that say so.
struct OpenFailure {
  // The system's errno of the failed open; 0 when the entry opened but is no
  // plain file (a folder, a pipe, a device).
  int error = 0;
};

// Opens the store's file and reads all of it. None when it cannot be opened or
// is not a plain file (the prompt then asks again; that is no error), with the
// reason in `failure` when one is given. A read that fails once the file is
// open ends the program: RuntimeError with the system's code (100 for a
// failing disk), at "LoadDataFile".
[[nodiscard]] std::optional<OpenedDataFile> TryOpenDataFile(const StoreFile& store, FileSystem& files,
                                                            OpenFailure* failure = nullptr);

// The item count of line 1, without loading anything, so that a file the
// lists cannot hold is refused before the load. A count word that is not an
// integer throws RuntimeError 106 here, exactly as the load would.
[[nodiscard]] std::int16_t PeekItemCount(const OpenedDataFile& file);

// Whether a file with this count can be loaded whole into an item list.
[[nodiscard]] constexpr bool CountFitsItemList(int count) { return count >= 0 && count <= MaxItems; }

}  // namespace basket
