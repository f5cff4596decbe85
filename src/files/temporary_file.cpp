#include "files/temporary_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <utility>

#include "base/ending_signal.h"
#include "files/entry_walk.h"
#include "files/file_error.h"
#include "files/file_lock.h"
#include "files/temporary_files.h"
#include "files/whole_file_io.h"

namespace basket {

namespace {

// Random names clash only where someone created them first; a few fresh names
// get past any such.
constexpr int kMostNamesTried = 16;

constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;

// link() where the file system has no hard links.
bool LinksUnsupported(int error) { return error == EPERM || error == EOPNOTSUPP || error == ENOTSUP; }

// The file given the target's name: over whatever has it, or only where
// nothing has it yet (EEXIST otherwise), by a rename that replaces nothing
// or, where the file system refuses that (EINVAL), a hard link and the
// removal of the temporary name. A temporary name that cannot be removed
// once linked stays a second name of the file; the next removal of leftovers
// after this process is gone takes it. 0, or -1 and errno.
int PutInPlace(FileSystem& files, int folder, const std::string& from, const std::string& to, RenameOver over) {
  if (over == RenameOver::kNothing) {
    if (files.RenameAt(folder, from, folder, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL) return -1;
    if (files.LinkAt(folder, from, folder, to, 0) == 0) {
      (void)files.UnlinkAt(folder, from, 0);
      return 0;
    }
    if (!LinksUnsupported(errno)) return -1;
  }
  return files.RenameAt(folder, from, folder, to, 0);
}

// Folders that a file system cannot sync, as it says.
bool CannotSyncFolders(int error) { return error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP; }

}  // namespace

TemporaryFile::TemporaryFile(FileSystem& files, int folder, bool folderSyncs)
    : files_(files), folder_(folder), folderSyncs_(folderSyncs), descriptor_(files, -1), guard_(files, -1) {}

TemporaryFile::~TemporaryFile() {
  if (descriptor_.IsOpen()) (void)descriptor_.Close();
  if (created_ && !renamed_) (void)files_.UnlinkAt(folder_, name_, 0);
}

int TemporaryFile::CreateFor(std::string_view target, mode_t mode) {
  for (int attempt = 0; attempt < kMostNamesTried; ++attempt) {
    const int created = CreateNamed(NewTemporaryName(target), mode);
    if (created == EEXIST) continue;
    if (created != 0) return created;
    if (Guard()) return 0;
    // The removal of leftovers removes it, or has removed it: it is not
    // this writer's to remove.
    created_ = false;
    (void)descriptor_.Close();
    guard_.Adopt(-1);
  }
  return EEXIST;
}

int TemporaryFile::CreateNamed(std::string name, mode_t mode) {
  name_ = std::move(name);
  descriptor_.Adopt(files_.OpenAt(folder_, name_, kCreateFlags, mode));
  if (!descriptor_.IsOpen()) return errno;
  created_ = true;
  return 0;
}

// Between its creation and its lock the file is unlocked: a removal of
// leftovers that looked at it then holds its lock now, or has removed it,
// and the name no longer leads to it.
bool TemporaryFile::Guard() {
  guard_.Adopt(::fcntl(descriptor_.Get(), F_DUPFD_CLOEXEC, 0));
  if (!guard_.IsOpen()) ThrowFileError(errno);
  const LockResult locked = TryLock(files_, guard_.Get(), LockKind::kExclusive);
  if (locked != LockResult::kHeld) return locked == LockResult::kUnsupported;
  const struct stat created = StatusOf(files_, descriptor_.Get());
  struct stat named {};
  if (files_.FstatAt(folder_, name_, &named, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) ThrowFileError(errno);
    return false;
  }
  return SameFile(created, named);
}

int TemporaryFile::Commit(std::string_view bytes, const std::string& target, RenameOver over) {
  WriteAllAt(files_, descriptor_.Get(), bytes, 0);
  if (files_.Fsync(descriptor_.Get()) != 0) ThrowFileError(errno);
  if (descriptor_.Close() != 0) ThrowFileError(errno);
  if (PutInPlace(files_, folder_, name_, target, over) != 0) return errno;
  renamed_ = true;
  // The file is the target now, and its lock would hold up its readers.
  if (guard_.IsOpen()) (void)guard_.Close();
  if (folderSyncs_ && files_.Fsync(folder_) != 0 && !CannotSyncFolders(errno)) {
    const int error = errno;
    if (error == EINTR) EndIfSignalled();
    throw FolderNotSynced(error);
  }
  return 0;
}

}  // namespace basket
