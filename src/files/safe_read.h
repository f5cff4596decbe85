#pragma once
// Reading a store's file whole, under a shared lock held only while it reads,
// so that no rewrite in place is seen half done; reached by its name as
// locked_file.h does, through its links only as entry_walk.h allows. A rewrite that a kill or a crash cut
// short, and whose redo copy the user's state folder holds, is finished first
// (redo_copy.h): the file is then locked for this load alone, and opened for
// writing where the user may still write it.

#include <filesystem>
#include <optional>

#include "files/file_lock.h"
#include "files/file_system.h"
#include "files/locked_file.h"

namespace basket {

struct LockedRead {
  FileContent content;
  // A redo copy that did not fit the file, kept there for the user.
  std::optional<std::filesystem::path> keptRedoCopy;
};

// Throws FileError where the file cannot be reached or opened (ENOENT when
// nothing has the name), NotPlainFile for a folder, a device, a pipe or a
// socket, FileBusy when a save holds the lock for the whole wait,
// RewriteNotFinished where a rewrite cut short cannot be finished now (the
// file is then no store to load), and ReadFailure when a read fails once the
// file is open. `waiting` is told before each wait for the lock.
[[nodiscard]] LockedRead ReadFileSafely(const std::filesystem::path& path, FileSystem& files,
                                        const LockWaitNotice& waiting = {});

}  // namespace basket
