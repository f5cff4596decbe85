#pragma once
// A store's file, locked by its name: the one way a save and a load reach the
// file they work on while another program may be saving it.
//
// The name is walked to its file (entry_walk.h), the file opened and locked,
// and the name walked again: where it leads elsewhere now (another program's
// save renamed a new file into its place while this one waited for the lock),
// the lock goes and the next round follows the name afresh. A name that
// leads to another file each time it is locked is being changed faster than
// anyone can follow: after a few rounds the store counts as in use. So the
// work done under the lock is always done on the file the name leads to, and
// nothing else. The folder is never locked: a program that may only read it
// holds up no save in it. A name that leads to nothing yet (a new store) has
// nothing to lock; the caller then takes the name with a rename that
// replaces nothing (temporary_file.h), and finds another program's file in
// the next round where one came first.
//
// How the file is locked is the caller's to choose from what the first walk
// found: shared or exclusive, the file opened for reading or for reading and
// writing, and, for a caller that would write only to tidy up after others (a
// load that finishes a rewrite cut short), a file the user may no longer
// write read as it is instead. Only a plain file is ever locked. A lock given
// up while others wait for it is not taken again at once (lock_turns.h).

#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "files/entry_walk.h"
#include "files/file_lock.h"
#include "files/file_system.h"
#include "files/scoped_descriptor.h"

namespace basket {

// The largest store file read; a larger one is reported as such, unread.
inline constexpr std::size_t kLargestStoreFile = std::size_t{1} << 20;

// What a store's file holds, read under its lock.
struct FileContent {
  std::string bytes;
  bool tooLarge = false;  // over kLargestStoreFile, and not read
};

enum class FileAccess {
  kReadOnly,
  kReadWrite,
  // For reading and writing, but where the user may no longer write the file
  // (EACCES, EROFS) for reading only, and then locked shared, as by a reader.
  kReadWriteElseReadOnly,
};

// How the caller wants the file its name leads to.
struct LockPlan {
  LockKind file = LockKind::kShared;
  FileAccess access = FileAccess::kReadOnly;
  // Whether the name may lead to nothing yet (a new store's file, which the
  // caller is to create): else nothing there is ENOENT.
  bool mayBeNew = false;
};

// The plan for what the walk found: none when nothing has the name.
using PlanLock = std::function<LockPlan(const std::optional<struct stat>& found)>;

// The file, locked as planned, for the work done while the lock is held.
class LockedFile {
 public:
  // Made by WithLockedFile, once the lock is taken.
  LockedFile(FileSystem& files, WalkedEntry entry, std::optional<ScopedDescriptor> file, bool writable);

  // The folder and the file's name in it.
  [[nodiscard]] const WalkedEntry& Entry() const { return entry_; }
  // Whether a file has the name; false only for a plan that allows a new one.
  [[nodiscard]] bool Exists() const { return file_.has_value(); }
  // The open file and its status as last read (Read() reads it again), where
  // Exists().
  [[nodiscard]] int Descriptor() const { return file_->Get(); }
  [[nodiscard]] const struct stat& Status() const { return status_; }
  // Open for writing: false for a read-only plan, or where it fell back.
  [[nodiscard]] bool Writable() const { return writable_; }

  // All the file holds now, unless it is over kLargestStoreFile (or grows past
  // it while being read). Throws FileError.
  [[nodiscard]] FileContent Read();

  // Told by the work that it put a new file in this one's place.
  void NoteReplaced() { replaced_ = true; }
  [[nodiscard]] bool Replaced() const { return replaced_; }

 private:
  FileSystem& files_;
  WalkedEntry entry_;
  std::optional<ScopedDescriptor> file_;
  struct stat status_ {};
  bool writable_;
  bool replaced_ = false;
};

// The work under the lock: false when it found its place taken (a file came
// where a new one was to go), to be done again on what the name leads to in
// the next round.
using LockedWork = std::function<bool(LockedFile&)>;

// Locks the file the path names as the plan says, confirms the name still
// leads to it and does the work; the lock is given up when the work returns
// or throws. `waiting` is told before each wait for the lock. Throws
// FileError where the name cannot be walked or the file opened (ENOENT for
// nothing there, unless the plan allows it), NotPlainFile for a folder, a
// device, a pipe or a socket, and FileBusy when the lock stays taken for the
// whole wait or the name keeps leading elsewhere.
void WithLockedFile(FileSystem& files, const std::filesystem::path& path, const PlanLock& plan,
                    const LockedWork& work, const LockWaitNotice& waiting = {});

}  // namespace basket
