#include "files/file_lock.h"

#include <sys/file.h>

#include <cerrno>

#include "base/ending_signal.h"
#include "files/file_error.h"

namespace basket {

namespace {

// flock() on a file system that has no locks of its own: NFS emulates them
// with byte-range locks, which refuse a descriptor not open for the kind of
// lock asked (EBADF), and some have none at all.
bool LocksUnsupported(int error) {
  return error == ENOLCK || error == EOPNOTSUPP || error == ENOTSUP || error == EINVAL || error == EBADF;
}

}  // namespace

LockResult LockWithin(FileSystem& files, int fd, LockKind kind) {
  const int operation = (kind == LockKind::kShared ? LOCK_SH : LOCK_EX) | LOCK_NB;
  const long tries = kLockPatience / kLockRetryPause;
  for (long tried = 0; tried <= tries; ++tried) {
    if (tried > 0 && files.Pause(kLockRetryPause) != 0 && errno == EINTR) EndIfSignalled();
    if (files.Flock(fd, operation) == 0) return LockResult::kHeld;
    if (errno == EWOULDBLOCK) continue;
    if (errno == EINTR) {
      EndIfSignalled();
      continue;
    }
    if (LocksUnsupported(errno)) return LockResult::kUnsupported;
    ThrowFileError(errno);
  }
  return LockResult::kBusy;
}

void LockOrThrowBusy(FileSystem& files, int fd, LockKind kind) {
  if (LockWithin(files, fd, kind) == LockResult::kBusy) throw FileBusy();
}

}  // namespace basket
