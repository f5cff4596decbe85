#pragma once
// A store's data file, opened at the file-name prompt and loaded later.
//
// The whole file is read at the open, under a shared lock (so that no save of
// another program is seen half done), and the file is closed at once, so no
// data file stays open while a screen waits for the user; the object holds
// the bytes until LoadDataFile consumes it. A file far larger than any store
// (over kLargestDataFile bytes) is not read at all: the object only records
// that it was too large.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "files/file_lock.h"
#include "files/file_system.h"
#include "items/load_refusal.h"
#include "items/store_file.h"

namespace basket {

class OpenedDataFile {
 public:
  explicit OpenedDataFile(std::string bytes) : bytes_(std::move(bytes)) {}
  [[nodiscard]] static OpenedDataFile TooLarge() { return OpenedDataFile(); }

  [[nodiscard]] std::string_view Bytes() const { return bytes_; }
  [[nodiscard]] bool IsTooLarge() const { return tooLarge_; }

  // A redo copy found for the file that did not fit it, kept for the user.
  [[nodiscard]] const std::optional<std::filesystem::path>& KeptRedoCopy() const { return keptRedoCopy_; }
  void NoteKeptRedoCopy(std::optional<std::filesystem::path> kept) { keptRedoCopy_ = std::move(kept); }

 private:
  OpenedDataFile() : tooLarge_(true) {}

  std::string bytes_;
  bool tooLarge_ = false;
  std::optional<std::filesystem::path> keptRedoCopy_;
};

// Why a store's file gave no OpenedDataFile, for callers that say so.
struct OpenFailure {
  // The system's errno of the failed open; 0 when the entry opened but is no
  // plain file (a folder, a pipe, a device).
  int error = 0;
  // A save of another program held the file locked for the whole wait.
  bool inUse = false;
  // The reason in words (the system's, or the link the walk refused).
  std::string reason;
};

// Opens the store's file and reads all of it. None when it cannot be opened,
// is not a plain file, is reached through a link that a save would not follow,
// stays locked by another program's save, or holds a save cut short that
// cannot be finished now (the prompt then says why and asks again; that is no
// error), with the reason in `failure` when one is given. A read that
// fails once the file is open ends the program: RuntimeError with the
// system's code (100 for a failing disk), at "LoadDataFile". `waiting` is
// told before each wait for a save's lock on the file.
[[nodiscard]] std::optional<OpenedDataFile> TryOpenDataFile(const StoreFile& store, FileSystem& files,
                                                            OpenFailure* failure = nullptr,
                                                            const LockWaitNotice& waiting = {});

// Why the opened file cannot be loaded whole into an item list (too large,
// too many items or a count below 0), from its size and the item count of
// line 1 as written, without loading anything; none when it can be. A count
// word that is not an integer throws RuntimeError 106 here, exactly as the
// load would.
[[nodiscard]] std::optional<LoadRefusal> RefusalOf(const OpenedDataFile& file);

}  // namespace basket
