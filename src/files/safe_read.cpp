#include "files/safe_read.h"

#include <optional>

#include "files/file_error.h"
#include "files/file_lock.h"
#include "files/locked_file.h"
#include "files/redo_copy.h"

namespace basket {

namespace {

// Shared for reading, or, where a redo copy waits for the file, exclusive and
// writable so that the rewrite can be finished; a file the user may no
// longer write is read as it is, and its copy waits.
LockPlan PlanForLoad(FileSystem& files, const std::optional<struct stat>& found) {
  const bool settles = found && HasRedoCopy(files, *found);
  return LockPlan{.file = settles ? LockKind::kExclusive : LockKind::kShared,
                  .access = settles ? FileAccess::kReadWriteElseReadOnly : FileAccess::kReadOnly,
                  .mayBeNew = false};
}

// The rewrite a redo copy waits to finish, finished where the file is open
// for it; otherwise only what a killed save left half written goes.
std::optional<std::filesystem::path> SettleRewrite(FileSystem& files, const LockedFile& file) {
  if (!file.Writable()) {
    RemoveHalfWrittenCopy(files, file.Status());
    return std::nullopt;
  }
  const RedoOutcome redo = SettleRedoCopy(files, file.Descriptor(), file.Status());
  if (redo.settlement == RedoSettlement::kKeptAside) return redo.keptAt;
  return std::nullopt;
}

}  // namespace

LockedRead ReadFileSafely(const std::filesystem::path& path, FileSystem& files, const LockWaitNotice& waiting) {
  LockedRead read;
  WithLockedFile(
      files, path, [&files](const std::optional<struct stat>& found) { return PlanForLoad(files, found); },
      [&](LockedFile& file) {
        read.keptRedoCopy = SettleRewrite(files, file);
        try {
          read.content = file.Read();
        } catch (const FileError& error) {
          throw ReadFailure(error);
        }
        return true;
      },
      waiting);
  return read;
}

}  // namespace basket
