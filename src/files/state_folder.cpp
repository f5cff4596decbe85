/*
 * Opens the state folder through a descriptor of its parent and checks owner and mode on the
 * opened folder itself, so the folder checked is the very one handed back. Missing folders are
 * made first, when asked for. Each failure goes through Refuse, which turns it into an exception
 * or an empty result.
 */
#include "files/state_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "files/file_error.h"

namespace basket {

namespace {

constexpr mode_t kPrivateFolder = 0700;

// The folders above the state folder, made where missing, 0700 as the
// folders for a user's state are made.
bool MakeFoldersAbove(FileSystem& files, const std::filesystem::path& folder) {
  // For /a/b/c this tries /, /a and /a/b in turn. EEXIST may also mean a plain file in the way;
  // the O_DIRECTORY open in OpenStateFolder then fails.
  std::filesystem::path made;
  for (const std::filesystem::path& step : folder.parent_path()) {
    made /= step;
    if (files.MkdirAt(AT_FDCWD, made, kPrivateFolder) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// The mask 022 holds the write bits of group and others: 0755 passes, 0775 does not.
bool IsTheUsersOwn(const struct stat& status) {
  return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & 022) == 0;
}

std::optional<StateFolder> Refuse(bool create, int error, const char* reason) {
  if (create) throw FileError(error, reason);
  return std::nullopt;
}

}  // namespace

std::optional<StateFolder> OpenStateFolder(FileSystem& files, bool create) {
  const std::optional<std::filesystem::path> path = files.StateFolder();
  if (!path) return Refuse(create, ENOENT, kNoStateFolder);
  if (create && !MakeFoldersAbove(files, *path)) return Refuse(create, ENOENT, kNoStateFolder);
  // The folders above are the user's to choose, links and all; the last is not.
  ScopedDescriptor above(files, files.Open(path->parent_path(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
  if (!above.IsOpen()) return Refuse(create, ENOENT, kNoStateFolder);
  if (create && files.MkdirAt(above.Get(), path->filename(), kPrivateFolder) != 0 && errno != EEXIST) {
    return Refuse(create, ENOENT, kNoStateFolder);
  }
  ScopedDescriptor folder(
      files, files.OpenAt(above.Get(), path->filename(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0));
  if (!folder.IsOpen()) {
    // A link or a plain file under this name fails with another error than ENOENT, so it counts as
    // not the user's.
    if (errno == ENOENT) return Refuse(create, ENOENT, kNoStateFolder);
    return Refuse(create, EACCES, kStateFolderNotOwn);
  }
  struct stat status {};
  if (files.Fstat(folder.Get(), &status) != 0 || !IsTheUsersOwn(status)) {
    return Refuse(create, EACCES, kStateFolderNotOwn);
  }
  return StateFolder{std::move(folder), *path};
}

}  // namespace basket
