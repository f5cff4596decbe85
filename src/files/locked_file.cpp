#include "files/locked_file.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdint>
#include <utility>

#include "files/file_error.h"
#include "files/lock_turns.h"
#include "files/whole_file_io.h"

namespace basket {

namespace {

// Rounds of following a name that leads to another file each time it is
// locked, before the store counts as in use.
constexpr int kMostRounds = 8;

int OpenFlags(FileAccess access) { return access == FileAccess::kReadOnly ? O_RDONLY : O_RDWR; }

// A file the user may no longer write: no permission, or a file system
// mounted read-only since.
bool MayNotWrite(int error) { return error == EACCES || error == EROFS; }

// The walked file opened as planned: none when another file or a link is in
// its place now. Where the plan allows it, one the user may no longer write
// is opened for reading, and the plan changed to a reader's.
std::optional<ScopedDescriptor> OpenAsPlanned(FileSystem& files, const WalkedEntry& entry, LockPlan& plan) {
  try {
    return OpenWalkedEntry(files, entry, OpenFlags(plan.access));
  } catch (const FileError& error) {
    if (plan.access != FileAccess::kReadWriteElseReadOnly || !MayNotWrite(error.Error())) throw;
  }
  plan.access = FileAccess::kReadOnly;
  plan.file = LockKind::kShared;
  return OpenWalkedEntry(files, entry, O_RDONLY);
}

// Whether the path still leads where it led when the file was locked: to the
// locked file, or, for a new file, to nothing in the same folder.
bool StillLeadsThere(FileSystem& files, const std::filesystem::path& path, const LockedFile& locked) {
  const WalkedEntry now = WalkToEntry(files, path);
  if (locked.Exists()) return now.status && SameFile(*now.status, locked.Status());
  return !now.status && SameFile(StatusOf(files, now.folder.Get()), StatusOf(files, locked.Entry().folder.Get()));
}

// One round of walking, locking and walking again: none when the name led
// elsewhere once the lock was taken, for the next round to follow.
std::optional<LockedFile> LockByName(FileSystem& files, const std::filesystem::path& path, const PlanLock& plan,
                                     const LockWaitNotice& waiting) {
  WalkedEntry entry = WalkToEntry(files, path);
  const std::optional<struct stat> found = entry.status;
  if (found && !S_ISREG(found->st_mode)) throw NotPlainFile(found->st_mode);
  LockPlan planned = plan(found);
  if (!found && !planned.mayBeNew) ThrowFileError(ENOENT);
  std::optional<ScopedDescriptor> file;
  if (found) {
    file = OpenAsPlanned(files, entry, planned);
    if (!file) return std::nullopt;
    LockOrThrowBusy(files, file->Get(), planned.file, waiting);
  }
  LockedFile locked(files, std::move(entry), std::move(file), planned.access != FileAccess::kReadOnly);
  if (!StillLeadsThere(files, path, locked)) return std::nullopt;
  return locked;
}

}  // namespace

LockedFile::LockedFile(FileSystem& files, WalkedEntry entry, std::optional<ScopedDescriptor> file, bool writable)
    : files_(files), entry_(std::move(entry)), file_(std::move(file)), writable_(writable) {
  if (file_) status_ = StatusOf(files_, file_->Get());
}

FileContent LockedFile::Read() {
  status_ = StatusOf(files_, file_->Get());
  if (static_cast<std::uintmax_t>(status_.st_size) > kLargestStoreFile) return FileContent{{}, true};
  std::optional<std::string> bytes = ReadWholeFile(files_, file_->Get(), kLargestStoreFile);
  if (!bytes) return FileContent{{}, true};
  return FileContent{std::move(*bytes), false};
}

void WithLockedFile(FileSystem& files, const std::filesystem::path& path, const PlanLock& plan,
                    const LockedWork& work, const LockWaitNotice& waiting) {
  for (int round = 0; round < kMostRounds; ++round) {
    std::optional<LockedFile> locked = LockByName(files, path, plan, waiting);
    if (!locked) continue;
    const bool done = work(*locked);
    if (locked->Exists() && OthersWait(files, locked->Descriptor())) {
      GiveWaitersTheirTurn(files, locked->Descriptor(), locked->Replaced() ? Turn::kWhole : Turn::kUntilTaken);
    }
    if (done) return;
  }
  throw FileBusy();
}

}  // namespace basket
