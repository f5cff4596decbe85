#include "files/safe_replace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "files/entry_walk.h"
#include "files/file_error.h"
#include "files/file_lock.h"
#include "files/redo_copy.h"
#include "files/scoped_descriptor.h"
#include "files/state_folder.h"
#include "files/temporary_files.h"
#include "files/whole_file_io.h"

namespace basket {

namespace {

// Random names clash only where someone created them first; a few fresh names
// get past any such.
constexpr int kMostTemporaryNamesTried = 16;
// A name that leads to another file each time it is locked is being changed
// faster than a save can follow: after a few rounds the store counts as in use.
constexpr int kMostRounds = 8;
constexpr mode_t kPermissionBits = 07777;
constexpr mode_t kSetIdBits = S_ISUID | S_ISGID;
// A new store's file gets the usual permissions for a new file (the umask and
// the folder's default access control list apply). A temporary file that
// replaces an existing one starts private and gets the old file's owner and
// permissions before it holds anything.
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kPrivateMode = 0600;

// Refusals that come from the folder's permissions: no write permission on
// it, or a sticky folder where the old file is another user's. A rewrite in
// place gets past them. A read-only file system (EROFS) is none of them: the
// file itself cannot be rewritten either.
bool FolderRefuses(int error) { return error == EACCES || error == EPERM; }

// Where the new file can be the old one in everything but its content.
bool RenameCanKeepEverything(const struct stat& old) {
  const uid_t user = ::geteuid();
  return (user == 0 || old.st_uid == user) && old.st_nlink == 1;
}

struct FileStatus {
  ScopedDescriptor descriptor;
  struct stat status;
};

// The store's file once locked for this save, or none for a new store.
struct LockedTarget {
  WalkedEntry entry;
  std::optional<FileStatus> file;
};

struct stat StatusOf(FileSystem& files, int fd) {
  struct stat status {};
  if (files.Fstat(fd, &status) != 0) ThrowFileError(errno);
  return status;
}

// Whether the path still leads where it led when the target was locked: to the
// locked file, or, for a new store, to nothing in the same folder.
bool StillLeadsThere(FileSystem& files, const std::filesystem::path& path, const LockedTarget& target) {
  const WalkedEntry now = WalkToEntry(files, path);
  if (target.file) return now.status && SameFile(*now.status, target.file->status);
  return !now.status && SameFile(StatusOf(files, now.folder.Get()), StatusOf(files, target.entry.folder.Get()));
}

// One round of finding and locking the store's file: none when the name led
// elsewhere once the locks were taken, for the next round to follow.
std::optional<LockedTarget> LockTarget(FileSystem& files, const std::filesystem::path& path) {
  LockedTarget target{WalkToEntry(files, path), std::nullopt};
  const std::optional<struct stat>& found = target.entry.status;
  if (found && !S_ISREG(found->st_mode)) throw NotPlainFile(found->st_mode);
  // The folder on the rename path, where it can be opened: the lock covers the
  // temporary files and a new store's name as well as the file.
  if ((!found || RenameCanKeepEverything(*found)) && target.entry.folderReadable) {
    LockOrThrowBusy(files, target.entry.folder.Get(), LockKind::kExclusive);
  }
  if (found) {
    // Opened for writing whichever way it is replaced: a file the user may not
    // write is refused, as a rewrite would refuse it.
    std::optional<ScopedDescriptor> file = OpenWalkedEntry(files, target.entry, O_RDWR);
    if (!file) return std::nullopt;
    LockOrThrowBusy(files, file->Get(), LockKind::kExclusive);
    const struct stat status = StatusOf(files, file->Get());
    target.file = FileStatus{std::move(*file), status};
  }
  if (!StillLeadsThere(files, path, target)) return std::nullopt;
  return target;
}

// The temporary file: created beside the target, removed again unless it has
// been renamed over the target.
class TemporaryFile {
 public:
  TemporaryFile(FileSystem& files, int folder) : files_(files), folder_(folder), descriptor_(files, -1) {}
  ~TemporaryFile() {
    if (descriptor_.IsOpen()) (void)descriptor_.Close();
    if (created_ && !renamed_) (void)files_.UnlinkAt(folder_, name_, 0);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Creates a file of a fresh name, exclusively; 0, or the system's error.
  // A name that is taken is never the error unless every name tried was.
  int Create(std::string_view target, mode_t mode) {
    for (int attempt = 0; attempt < kMostTemporaryNamesTried; ++attempt) {
      name_ = NewTemporaryName(target);
      descriptor_.Adopt(files_.OpenAt(folder_, name_, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
      if (descriptor_.IsOpen()) {
        created_ = true;
        return 0;
      }
      if (errno != EEXIST) return errno;
    }
    return EEXIST;
  }

  [[nodiscard]] int Descriptor() const { return descriptor_.Get(); }
  [[nodiscard]] const std::string& Name() const { return name_; }
  int Close() { return descriptor_.Close(); }
  void MarkRenamed() { renamed_ = true; }

 private:
  FileSystem& files_;
  int folder_;
  std::string name_;
  ScopedDescriptor descriptor_;
  bool created_ = false;
  bool renamed_ = false;
};

// The old file's owner, group, permissions, access control list and other
// extended attributes given to the new one; false where any of them cannot
// be (only root gives a file away, others only groups they are in, and some
// attributes need privileges), and the file is then rewritten in place.
bool CarryOver(FileSystem& files, const FileStatus& old, int fd) {
  if (files.Fchown(fd, old.status.st_uid, old.status.st_gid) != 0) return false;
  if (files.CopyAccessControl(old.descriptor.Get(), fd) != 0) return false;
  if (files.CopyExtendedAttributes(old.descriptor.Get(), fd) != 0) return false;
  // The list carries the permissions; the sticky bit and the set-ID bits are
  // the mode's alone. The group's bits are the list's mask on both files, so
  // setting them again changes nothing of the list.
  const mode_t wanted = old.status.st_mode & kPermissionBits & ~kSetIdBits;
  if ((StatusOf(files, fd).st_mode & kPermissionBits) != wanted && files.Fchmod(fd, wanted) != 0) {
    ThrowFileError(errno);
  }
  return true;
}

enum class Replaced {
  kDone,
  kRewriteInPlace,  // the folder or the old file's attributes ask for it
  kNameTaken,       // a file came into a new store's place: look again
};

// A rename over nothing refuses to replace a file that came meanwhile; a file
// system that cannot say so (EINVAL) renames as usual.
int RenameIntoPlace(FileSystem& files, int folder, const std::string& from, const std::string& to, bool overNothing) {
  if (overNothing) {
    const int renamed = files.RenameAt(folder, from, folder, to, RENAME_NOREPLACE);
    if (renamed == 0 || errno != EINVAL) return renamed;
  }
  return files.RenameAt(folder, from, folder, to, 0);
}

// A folder opened as a path only cannot be synced; nor can some file systems
// sync a folder. The rename is then as durable as the file system makes it; a
// real failure of the disk is still reported.
void SyncFolder(FileSystem& files, const WalkedEntry& entry) {
  if (!entry.folderReadable) return;
  if (files.Fsync(entry.folder.Get()) != 0 && errno != EINVAL && errno != ENOTSUP && errno != EOPNOTSUPP) {
    ThrowFileError(errno);
  }
}

Replaced ReplaceThroughTemporary(FileSystem& files, const LockedTarget& target, std::string_view bytes) {
  const int folder = target.entry.folder.Get();
  const std::optional<FileStatus>& old = target.file;
  if (target.entry.folderReadable) RemoveLeftoverTemporaries(folder, target.entry.name, files);
  TemporaryFile temporary(files, folder);
  const int created = temporary.Create(target.entry.name, old ? kPrivateMode : kNewFileMode);
  if (created != 0) {
    if (old && FolderRefuses(created)) return Replaced::kRewriteInPlace;
    ThrowFileError(created);
  }
  if (old && !CarryOver(files, *old, temporary.Descriptor())) return Replaced::kRewriteInPlace;
  WriteAllAt(files, temporary.Descriptor(), bytes, 0);
  if (files.Fsync(temporary.Descriptor()) != 0) ThrowFileError(errno);
  if (temporary.Close() != 0) ThrowFileError(errno);
  if (RenameIntoPlace(files, folder, temporary.Name(), target.entry.name, !old) != 0) {
    const int refusal = errno;
    if (!old && refusal == EEXIST) return Replaced::kNameTaken;
    if (old && FolderRefuses(refusal)) return Replaced::kRewriteInPlace;
    ThrowFileError(refusal);
  }
  temporary.MarkRenamed();
  SyncFolder(files, target.entry);
  return Replaced::kDone;
}

// A reservation that failed may have grown the file (or the system's
// emulation of it may have): it is cut back to its old length.
void GiveBackGrowth(FileSystem& files, int fd, off_t oldLength) {
  struct stat status {};
  if (files.Fstat(fd, &status) == 0 && status.st_size > oldLength) (void)files.Ftruncate(fd, oldLength);
}

// The space first, then the redo copy, then the bytes over the old ones, the
// file cut to its new length and synced; the copy goes once all is synced. Its
// owner, group, permissions and links stay as they are.
void RewriteInPlace(FileSystem& files, const FileStatus& file, const std::filesystem::path& shownPath,
                    std::string_view oldBytes, std::string_view bytes) {
  const int fd = file.descriptor.Get();
  RedoCopy redo(files, *OpenStateFolder(files, true), file.status, shownPath, oldBytes, bytes);
  if (files.Fallocate(fd, 0, static_cast<off_t>(bytes.size())) != 0) {
    const int error = errno;
    GiveBackGrowth(files, fd, file.status.st_size);
    redo.Discard();
    ThrowFileError(error);
  }
  WriteAllAt(files, fd, bytes, 0);
  if (static_cast<off_t>(bytes.size()) < file.status.st_size &&
      files.Ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
    ThrowFileError(errno);
  }
  if (files.Fsync(fd) != 0) ThrowFileError(errno);
  redo.Discard();
}

// The file's content as this save sees it, once any rewrite left unfinished
// has been settled.
FileContent ReadContent(FileSystem& files, FileStatus& file, ReplaceNotices& notices) {
  const RedoOutcome redo = SettleRedoCopy(files, file.descriptor.Get(), file.status);
  if (redo.settlement == RedoSettlement::kKeptAside) notices.keptRedoCopy = redo.keptAt;
  file.status = StatusOf(files, file.descriptor.Get());
  if (static_cast<std::uintmax_t>(file.status.st_size) > kLargestStoreFile) return FileContent{{}, true};
  std::optional<std::string> bytes = ReadWholeFile(files, file.descriptor.Get(), kLargestStoreFile);
  if (!bytes) return FileContent{{}, true};
  return FileContent{std::move(*bytes), false};
}

// The locked target read, its new content composed and written: none when a
// new store's place was taken meanwhile, for the next round.
std::optional<ReplaceNotices> ReplaceLocked(FileSystem& files, LockedTarget& target,
                                            const std::filesystem::path& shownPath, const ComposeContent& compose) {
  ReplaceNotices notices;
  if (!target.file) {
    const std::string bytes = compose(std::nullopt);
    if (ReplaceThroughTemporary(files, target, bytes) == Replaced::kNameTaken) return std::nullopt;
    return notices;
  }
  const FileContent current = ReadContent(files, *target.file, notices);
  const std::string bytes = compose(current);
  if (RenameCanKeepEverything(target.file->status) &&
      ReplaceThroughTemporary(files, target, bytes) == Replaced::kDone) {
    return notices;
  }
  if (current.tooLarge) throw FileError(EFBIG, "Too large to rewrite in place");
  RewriteInPlace(files, *target.file, shownPath, current.bytes, bytes);
  return notices;
}

}  // namespace

ReplaceNotices ReplaceFileSafely(const std::filesystem::path& path, const ComposeContent& compose, FileSystem& files,
                                 std::string_view location) {
  try {
    for (int round = 0; round < kMostRounds; ++round) {
      std::optional<LockedTarget> target = LockTarget(files, path);
      if (!target) continue;
      if (std::optional<ReplaceNotices> notices = ReplaceLocked(files, *target, path, compose)) return *notices;
    }
    throw FileBusy();
  } catch (const FileBusy&) {
    throw StoreInUse(std::string(location));
  } catch (const FileError& error) {
    throw ReplaceError(RuntimeCodeForErrno(error.Error(), FileOperation::kWrite), std::string(location),
                       error.Reason());
  }
}

}  // namespace basket
