#include "files/safe_read.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdint>

#include "files/entry_walk.h"
#include "files/file_error.h"
#include "files/file_lock.h"
#include "files/redo_copy.h"
#include "files/whole_file_io.h"

namespace basket {

namespace {

// As in a save: a name that leads elsewhere each time is taken as in use.
constexpr int kMostRounds = 8;

// The file open and locked: shared for reading, or, where a redo copy waits
// for it, exclusive and writable so that the rewrite can be finished. None
// when the name led elsewhere once the lock was taken.
std::optional<ScopedDescriptor> OpenLocked(FileSystem& files, const std::filesystem::path& path,
                                           ReplaceNotices& notices) {
  const WalkedEntry entry = WalkToEntry(files, path);
  if (!entry.status) ThrowFileError(ENOENT);
  if (!S_ISREG(entry.status->st_mode)) throw NotPlainFile(entry.status->st_mode);
  bool settles = HasRedoCopy(files, *entry.status);
  std::optional<ScopedDescriptor> file;
  try {
    file = OpenWalkedEntry(files, entry, settles ? O_RDWR : O_RDONLY);
  } catch (const FileError& error) {
    // A file the user may no longer write is read as it is; its copy waits.
    if (!settles || (error.Error() != EACCES && error.Error() != EROFS)) throw;
    settles = false;
    file = OpenWalkedEntry(files, entry, O_RDONLY);
  }
  if (!file) return std::nullopt;
  LockOrThrowBusy(files, file->Get(), settles ? LockKind::kExclusive : LockKind::kShared);
  const WalkedEntry now = WalkToEntry(files, path);
  struct stat status {};
  if (files.Fstat(file->Get(), &status) != 0) ThrowFileError(errno);
  if (!now.status || !SameFile(*now.status, status)) return std::nullopt;
  if (settles) {
    const RedoOutcome redo = SettleRedoCopy(files, file->Get(), status);
    if (redo.settlement == RedoSettlement::kKeptAside) notices.keptRedoCopy = redo.keptAt;
  } else {
    RemoveHalfWrittenCopy(files, status);
  }
  return file;
}

FileContent ReadLockedFile(FileSystem& files, int fd) {
  struct stat status {};
  if (files.Fstat(fd, &status) != 0) ThrowFileError(errno);
  if (static_cast<std::uintmax_t>(status.st_size) > kLargestStoreFile) return FileContent{{}, true};
  // One that grew past the size since it was taken counts as too large too.
  std::optional<std::string> bytes = ReadWholeFile(files, fd, kLargestStoreFile);
  if (!bytes) return FileContent{{}, true};
  return FileContent{std::move(*bytes), false};
}

}  // namespace

LockedRead ReadFileSafely(const std::filesystem::path& path, FileSystem& files) {
  for (int round = 0; round < kMostRounds; ++round) {
    ReplaceNotices notices;
    std::optional<ScopedDescriptor> file = OpenLocked(files, path, notices);
    if (!file) continue;
    try {
      return LockedRead{ReadLockedFile(files, file->Get()), notices.keptRedoCopy};
    } catch (const FileError& error) {
      throw ReadFailure(error);
    }
  }
  throw FileBusy();
}

}  // namespace basket
