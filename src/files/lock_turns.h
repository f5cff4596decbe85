#pragma once
// Turns at a store's lock. flock() is not fair: a lock given up is free for
// whoever asks first, and a waiter asks only every kLockRetryPause, so a
// program that saves again and again (its lock given up and taken again
// within microseconds) would keep a load waiting for the whole wait, and
// the load would give up with the store in use.
//
// So a program that waits for a store's lock marks the file while it waits:
// a shared lock of its open file on one byte far past any content (an
// open-file-description lock, which flock() locks never meet, and which the
// program's many waiters hold alike). A program that finds a mark on the file
// whose lock it is done with gives the lock up and keeps from the store until
// the marks are gone (each waiter drops its mark once it has the lock) or a
// moment has passed, long enough for several of each waiter's tries. Where it
// put a new file in the store's place, it lets the whole moment pass: its
// waiters, once they have the old file's lock, have the new one still to
// lock. The mark is only a courtesy: where the file system has no such locks,
// or refuses one (as NFS may while the lock is held), the waiter goes
// unmarked and waits as before.

#include <chrono>

#include "files/file_lock.h"
#include "files/file_system.h"

namespace basket {

// The longest turn a holder gives, and how often the marks are looked at
// meanwhile.
inline constexpr std::chrono::milliseconds kWaitersTurn = 10 * kLockRetryPause;
inline constexpr std::chrono::milliseconds kTurnLook{1};

enum class Turn {
  kUntilTaken,  // until the marks are gone
  kWhole,       // the whole moment: the store's file is another now
};

// The mark of a waiter on its open file, for as long as it lives.
class WaitingMark {
 public:
  WaitingMark(FileSystem& files, int fd);
  ~WaitingMark();
  WaitingMark(const WaitingMark&) = delete;
  WaitingMark& operator=(const WaitingMark&) = delete;

 private:
  FileSystem& files_;
  int fd_;
  bool marked_;
};

// Whether another waiter's mark is on the open file.
[[nodiscard]] bool OthersWait(FileSystem& files, int fd);

// Gives up the lock on the open file, then lets the waiters take their turn
// before the caller goes on. An ending signal meanwhile ends the program
// (EndedBySignal).
void GiveWaitersTheirTurn(FileSystem& files, int fd, Turn turn);

}  // namespace basket
