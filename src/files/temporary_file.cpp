#include "files/temporary_file.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <utility>

#include "base/ending_signal.h"
#include "files/temporary_files.h"
#include "files/whole_file_io.h"

namespace basket {

namespace {

// Random names clash only where someone created them first; a few fresh names
// get past any such.
constexpr int kMostNamesTried = 16;

constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;

// A file system that cannot rename without replacing (EINVAL) renames as
// usual: the lock on the folder is then all that keeps another file's place.
int RenameIntoPlace(FileSystem& files, int folder, const std::string& from, const std::string& to, RenameOver over) {
  if (over == RenameOver::kNothing) {
    const int renamed = files.RenameAt(folder, from, folder, to, RENAME_NOREPLACE);
    if (renamed == 0 || errno != EINVAL) return renamed;
  }
  return files.RenameAt(folder, from, folder, to, 0);
}

// Folders that a file system cannot sync, as it says.
bool CannotSyncFolders(int error) { return error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP; }

}  // namespace

TemporaryFile::TemporaryFile(FileSystem& files, int folder, bool folderSyncs)
    : files_(files), folder_(folder), folderSyncs_(folderSyncs), descriptor_(files, -1) {}

TemporaryFile::~TemporaryFile() {
  if (descriptor_.IsOpen()) (void)descriptor_.Close();
  if (created_ && !renamed_) (void)files_.UnlinkAt(folder_, name_, 0);
}

int TemporaryFile::CreateFor(std::string_view target, mode_t mode) {
  for (int attempt = 0; attempt < kMostNamesTried; ++attempt) {
    const int created = CreateNamed(NewTemporaryName(target), mode);
    if (created != EEXIST) return created;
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

int TemporaryFile::Commit(std::string_view bytes, const std::string& target, RenameOver over) {
  WriteAllAt(files_, descriptor_.Get(), bytes, 0);
  if (files_.Fsync(descriptor_.Get()) != 0) ThrowFileError(errno);
  if (descriptor_.Close() != 0) ThrowFileError(errno);
  if (RenameIntoPlace(files_, folder_, name_, target, over) != 0) return errno;
  renamed_ = true;
  if (folderSyncs_ && files_.Fsync(folder_) != 0 && !CannotSyncFolders(errno)) {
    const int error = errno;
    if (error == EINTR) EndIfSignalled();
    throw FolderNotSynced(error);
  }
  return 0;
}

}  // namespace basket
