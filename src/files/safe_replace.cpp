#include "files/safe_replace.h"

#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "files/entry_walk.h"
#include "files/file_error.h"
#include "files/file_lock.h"
#include "files/locked_file.h"
#include "files/redo_copy.h"
#include "files/space_reservation.h"
#include "files/state_folder.h"
#include "files/temporary_file.h"
#include "files/temporary_files.h"
#include "files/whole_file_io.h"

namespace basket {

namespace {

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

// The file alone, exclusive, whichever way it is replaced; a new store's file
// has no lock, and its name is taken by a rename that replaces nothing. The
// file is opened for writing: a file the user may not write is refused, as a
// rewrite would refuse it.
constexpr LockPlan kPlanForSave{.file = LockKind::kExclusive, .access = FileAccess::kReadWrite, .mayBeNew = true};

// The old file's owner, group, permissions, access control list and other
// extended attributes given to the new one; false where any of them cannot
// be (only root gives a file away, others only groups they are in, and some
// attributes need privileges), and the file is then rewritten in place.
bool CarryOver(FileSystem& files, const LockedFile& old, int fd) {
  if (files.Fchown(fd, old.Status().st_uid, old.Status().st_gid) != 0) return false;
  if (files.CopyAccessControl(old.Descriptor(), fd) != 0) return false;
  if (files.CopyExtendedAttributes(old.Descriptor(), fd) != 0) return false;
  // The list carries the permissions; the sticky bit and the set-ID bits are
  // the mode's alone. The group's bits are the list's mask on both files, so
  // setting them again changes nothing of the list.
  const mode_t wanted = old.Status().st_mode & kPermissionBits & ~kSetIdBits;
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

Replaced ReplaceThroughTemporary(FileSystem& files, const LockedFile& target, std::string_view bytes) {
  const WalkedEntry& entry = target.Entry();
  const bool old = target.Exists();
  if (entry.folderReadable) RemoveLeftoverTemporaries(entry.folder.Get(), entry.name, files);
  TemporaryFile temporary(files, entry.folder.Get(), entry.folderReadable);
  const int created = temporary.CreateFor(entry.name, old ? kPrivateMode : kNewFileMode);
  if (created != 0) {
    if (old && FolderRefuses(created)) return Replaced::kRewriteInPlace;
    ThrowFileError(created);
  }
  if (old && !CarryOver(files, target, temporary.Descriptor())) return Replaced::kRewriteInPlace;
  const int refusal = temporary.Commit(bytes, entry.name, old ? RenameOver::kAnything : RenameOver::kNothing);
  if (refusal == 0) return Replaced::kDone;
  if (!old && refusal == EEXIST) return Replaced::kNameTaken;
  if (old && FolderRefuses(refusal)) return Replaced::kRewriteInPlace;
  ThrowFileError(refusal);
}

// The redo copy first, then the space, then the bytes over the old ones, the
// file cut to its new length and synced; the copy goes once all is synced. Its
// owner, group, permissions and links stay as they are.
void RewriteInPlace(FileSystem& files, const LockedFile& file, const std::filesystem::path& shownPath,
                    std::string_view oldBytes, std::string_view bytes) {
  const int fd = file.Descriptor();
  const off_t oldLength = file.Status().st_size;
  RedoCopy redo(files, *OpenStateFolder(files, true), fd, shownPath, oldBytes, bytes);
  if (const int refused = ReserveSpace(files, fd, static_cast<off_t>(bytes.size())); refused != 0) {
    redo.Discard();
    ThrowFileError(refused);
  }
  WriteAllAt(files, fd, bytes, 0);
  if (static_cast<off_t>(bytes.size()) < oldLength && files.Ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
    ThrowFileError(errno);
  }
  if (files.Fsync(fd) != 0) ThrowFileError(errno);
  redo.Discard();
}

// The file's content as this save sees it, once any rewrite left unfinished
// has been settled.
FileContent ReadContent(FileSystem& files, LockedFile& file, ReplaceNotices& notices) {
  const RedoOutcome redo = SettleRedoCopy(files, file.Descriptor(), file.Status());
  if (redo.settlement == RedoSettlement::kKeptAside) notices.keptRedoCopy = redo.keptAt;
  return file.Read();
}

// The locked file read, its new content composed and written: false when a
// new store's place was taken meanwhile, for the next round.
bool ReplaceLocked(FileSystem& files, LockedFile& target, const std::filesystem::path& shownPath,
                   const ComposeContent& compose, ReplaceNotices& notices) {
  if (!target.Exists()) {
    const std::string bytes = compose(std::nullopt);
    return ReplaceThroughTemporary(files, target, bytes) != Replaced::kNameTaken;
  }
  const FileContent current = ReadContent(files, target, notices);
  const std::string bytes = compose(current);
  if (RenameCanKeepEverything(target.Status()) && ReplaceThroughTemporary(files, target, bytes) == Replaced::kDone) {
    target.NoteReplaced();
    return true;
  }
  if (current.tooLarge) throw FileError(EFBIG, "Too large to rewrite in place");
  RewriteInPlace(files, target, shownPath, current.bytes, bytes);
  return true;
}

}  // namespace

ReplaceNotices ReplaceFileSafely(const std::filesystem::path& path, const ComposeContent& compose, FileSystem& files,
                                 std::string_view location, const LockWaitNotice& waiting) {
  try {
    ReplaceNotices notices;
    WithLockedFile(
        files, path, [](const std::optional<struct stat>&) { return kPlanForSave; },
        [&](LockedFile& target) {
          notices = ReplaceNotices{};
          return ReplaceLocked(files, target, path, compose, notices);
        },
        waiting);
    return notices;
  } catch (const FileBusy&) {
    throw StoreInUse(std::string(location));
  } catch (const FileError& error) {
    throw ReplaceError(RuntimeCodeForErrno(error.Error(), FileOperation::kWrite), std::string(location),
                       error.Reason());
  }
}

}  // namespace basket
