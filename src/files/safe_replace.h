#pragma once
// Replacing a store file's contents so that a failure at any step leaves
// either the old file or the new one, whole, and no stray temporary file; so
// that no other program's change made meanwhile is written over unseen; and
// so that the file stays what it was in everything but its content.
//
// The save holds an exclusive lock on the file for its read, compare and
// write, whichever way it replaces it, the file reached and locked by its
// name as locked_file.h does; the folder is never locked, so a program that
// may only read the folder holds up no save in it. It reads what the file
// holds and lets the caller compose the new content from it; the caller
// compares it with what it last read, and merges or refuses. A new store's
// file has no lock to take: its name is taken by a rename that replaces
// nothing (temporary_file.h), and a save that finds another program's file
// there first goes round again and composes from that file, as from any file
// another program changed.
//
// The temporary file and rename are used only where the new file can be the
// old one in everything else: the saver owns the file (or is root), it has one
// link, and its owner, group, mode, access control list and other extended
// attributes are carried over. Set-user-ID and set-group-ID bits never are:
// the new file would run with rights its writer may not have meant. The
// temporary file is committed over the target as temporary_file.h commits
// one (written, synced, renamed, the folder synced where the file system
// can); each such save first removes the temporary files that killed saves
// of the same file left.
//
// Otherwise (another user's file, a hard-linked one, attributes that cannot
// be given, a folder that takes no new file), the file is rewritten in place:
// a redo copy of the old and new content goes to the user's state folder
// (redo_copy.h), then the space for the new content is reserved
// (space_reservation.h: a full disk, a quota or a file-size limit fails there,
// before a byte of the file changes, and the copy goes again), then the new
// content is written over the old, the file cut to its length and synced, and
// the copy removed. The copy comes first so that a kill during the
// reservation, which may have grown the file, leaves what the next load
// finishes. No redo copy, no rewrite: the save fails with its reason instead.
//
// A save does what a plain rewrite of the file may do: it replaces nothing but
// a plain file, refuses a file the user may not write (as the effective user;
// root may), and reaches the file through links only as entry_walk.h allows.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/runtime_error.h"
#include "files/file_lock.h"
#include "files/file_system.h"
#include "files/locked_file.h"

namespace basket {

// A replacement that failed: the run-time error that ends the program should
// the user give up, with the cause in words for the screen (the system's
// own, such as "No space left on device").
class ReplaceError : public RuntimeError {
 public:
  ReplaceError(int code, std::string location, std::string reason)
      : RuntimeError(code, std::move(location)), reason_(std::move(reason)) {}
  [[nodiscard]] const std::string& Reason() const { return reason_; }

 private:
  std::string reason_;
};

// Another program held the store locked for the whole wait.
class StoreInUse : public ReplaceError {
 public:
  explicit StoreInUse(std::string location) : ReplaceError(kFileInUse, std::move(location), "The store is in use") {}
};

// Given what the file holds now (none: there is no file), the bytes to write.
// It may throw to write nothing; the lock is given up before the exception
// leaves the save.
using ComposeContent = std::function<std::string(const std::optional<FileContent>& current)>;

// What the save met besides its own work.
struct ReplaceNotices {
  // A redo copy that did not fit the file, kept there for the user.
  std::optional<std::filesystem::path> keptRedoCopy;
};

// Throws ReplaceError at `location` with the system's code for the first step
// that fails (101 for a full disk, 5 access denied, 3 path not found), and
// StoreInUse when the lock stays taken; the file is then whole (the old one,
// or a rewrite in place that its redo copy finishes), and no temporary file
// is left. `waiting` is told before each wait for the lock.
ReplaceNotices ReplaceFileSafely(const std::filesystem::path& path, const ComposeContent& compose, FileSystem& files,
                                 std::string_view location, const LockWaitNotice& waiting = {});

}  // namespace basket
