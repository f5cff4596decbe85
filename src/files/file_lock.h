#pragma once
// Locks that keep two programs from working on one store at once: a save
// holds an exclusive lock on the store's file for its read, compare and
// write, a load a shared one while it reads, so that nobody reads a file half
// rewritten and no save writes over a change it has not seen. The locks are
// flock() locks, which the program's other copies and basketlist take alike.
// Anyone who may read the file can take them, as a reader would.
//
// A lock is waited for a few seconds at most: a program that holds one for
// longer (or has stopped while holding it) makes the wait end with kBusy, and
// the user is asked whether to try again; nothing ever waits for ever. The
// caller is told before the wait begins, with what flock() tells of the
// holder, and the waiter marks the file meanwhile so that a holder done with
// it lets the waiter have it before taking it again (lock_turns.h).
// Where the file system has no such locks, the caller goes on without one.

#include <cerrno>
#include <chrono>
#include <functional>

#include "files/file_error.h"
#include "files/file_system.h"

namespace basket {

enum class LockResult {
  kHeld,
  kBusy,         // another holds it still, after the whole wait
  kUnsupported,  // no locks to be had on this file system
};

enum class LockKind { kShared, kExclusive };

// Who holds a lock that is waited for, as far as flock() tells: shared
// holders only (programs reading the store, or holding it as readers do), or
// an exclusive one (a save, or any program that locked it so: flock() does
// not tell which, nor who).
enum class LockHolder { kReaders, kExclusive };

// Told before each wait for a lock, once the lock is found taken.
using LockWaitNotice = std::function<void(LockHolder)>;

// How long a lock is waited for, and how often it is tried meanwhile.
inline constexpr std::chrono::milliseconds kLockPatience{3000};
inline constexpr std::chrono::milliseconds kLockRetryPause{2};

// Locks the open file, waiting kLockPatience at most (LockWithin) or not at
// all (TryLock): kBusy where another holds the lock still. The lock lasts
// until the descriptor is closed. An ending signal during the wait ends the
// program (EndedBySignal); any other failure of flock() throws FileError.
[[nodiscard]] LockResult LockWithin(FileSystem& files, int fd, LockKind kind, const LockWaitNotice& waiting);
[[nodiscard]] LockResult TryLock(FileSystem& files, int fd, LockKind kind);

// Another program held the lock for the whole wait.
class FileBusy : public FileError {
 public:
  FileBusy() : FileError(EWOULDBLOCK, "The store is in use") {}
};

// LockWithin, where a lock that stays busy throws FileBusy; without locks on
// the file system the caller goes on unlocked.
void LockOrThrowBusy(FileSystem& files, int fd, LockKind kind, const LockWaitNotice& waiting);

}  // namespace basket
