#include "files/lock_turns.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "base/ending_signal.h"

namespace basket {

namespace {

// The marked byte: the last one a file can have, which no store reaches.
struct flock MarkOfKind(short kind) {
  struct flock mark {};
  mark.l_type = kind;
  mark.l_whence = SEEK_SET;
  mark.l_start = std::numeric_limits<off_t>::max();
  mark.l_len = 1;
  return mark;
}

}  // namespace

WaitingMark::WaitingMark(FileSystem& files, int fd) : files_(files), fd_(fd) {
  struct flock mark = MarkOfKind(F_RDLCK);
  marked_ = files_.FcntlLock(fd_, F_OFD_SETLK, &mark) == 0;
}

WaitingMark::~WaitingMark() {
  if (!marked_) return;
  struct flock mark = MarkOfKind(F_UNLCK);
  (void)files_.FcntlLock(fd_, F_OFD_SETLK, &mark);
}

bool OthersWait(FileSystem& files, int fd) {
  // Asked as a writer would ask, so that any mark but this file's own stands
  // in the way.
  struct flock probe = MarkOfKind(F_WRLCK);
  return files.FcntlLock(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

void GiveWaitersTheirTurn(FileSystem& files, int fd, Turn turn) {
  (void)files.Flock(fd, LOCK_UN);
  for (long looked = 0; looked < kWaitersTurn / kTurnLook; ++looked) {
    if (turn == Turn::kUntilTaken && !OthersWait(files, fd)) return;
    if (files.Pause(kTurnLook) != 0 && errno == EINTR) EndIfSignalled();
  }
}

}  // namespace basket
