#include "files/file_lock.h"

#include <sys/file.h>

#include <cerrno>
#include <optional>

#include "base/ending_signal.h"
#include "files/file_error.h"
#include "files/lock_turns.h"

namespace basket {

namespace {

// flock() on a file system that has no locks of its own: NFS emulates them
// with byte-range locks, which refuse a descriptor not open for the kind of
// lock asked (EBADF), and some have none at all.
bool LocksUnsupported(int error) {
  return error == ENOLCK || error == EOPNOTSUPP || error == ENOTSUP || error == EINVAL || error == EBADF;
}

// Who holds the lock that was refused: a shared lock is refused only by an
// exclusive holder; an exclusive one by either, which a shared try, given up
// at once, tells apart.
LockHolder HolderOf(FileSystem& files, int fd, LockKind wanted) {
  if (wanted == LockKind::kShared || files.Flock(fd, LOCK_SH | LOCK_NB) != 0) return LockHolder::kExclusive;
  (void)files.Flock(fd, LOCK_UN);
  return LockHolder::kReaders;
}

}  // namespace

LockResult LockWithin(FileSystem& files, int fd, LockKind kind, const LockWaitNotice& waiting) {
  const long tries = kLockPatience / kLockRetryPause;
  std::optional<WaitingMark> mark;  // from the first refusal to the end of the wait
  for (long tried = 0; tried <= tries; ++tried) {
    if (tried > 0 && files.Pause(kLockRetryPause) != 0 && errno == EINTR) EndIfSignalled();
    const LockResult result = TryLock(files, fd, kind);
    if (result != LockResult::kBusy) return result;
    if (!mark) {
      mark.emplace(files, fd);
      if (waiting) waiting(HolderOf(files, fd, kind));
    }
  }
  return LockResult::kBusy;
}

LockResult TryLock(FileSystem& files, int fd, LockKind kind) {
  const int operation = (kind == LockKind::kShared ? LOCK_SH : LOCK_EX) | LOCK_NB;
  while (files.Flock(fd, operation) != 0) {
    if (errno == EWOULDBLOCK) return LockResult::kBusy;
    if (LocksUnsupported(errno)) return LockResult::kUnsupported;
    if (errno != EINTR) ThrowFileError(errno);
    EndIfSignalled();
  }
  return LockResult::kHeld;
}

void LockOrThrowBusy(FileSystem& files, int fd, LockKind kind, const LockWaitNotice& waiting) {
  if (LockWithin(files, fd, kind, waiting) == LockResult::kBusy) throw FileBusy();
}

}  // namespace basket
