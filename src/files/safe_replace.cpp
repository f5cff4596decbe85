#include "files/safe_replace.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "base/ending_signal.h"
#include "files/scoped_descriptor.h"
#include "files/temporary_files.h"

namespace basket {

namespace {

constexpr int kMostLinksFollowed = 40;
// Random names clash only where someone created them first; a few fresh names
// get past any such.
constexpr int kMostTemporaryNamesTried = 16;
constexpr mode_t kPermissionBits = 07777;
constexpr mode_t kSetIdBits = S_ISUID | S_ISGID;
// A new store's file gets the usual permissions for a new file (the umask
// applies). A temporary file that replaces an existing one starts private and
// gets the old file's bits once its owner is settled.
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kPrivateMode = 0600;

// The system's words for an error, untranslated: a screen cell holds a code
// page 437 character, not the locale's text.
std::string SystemReason(int error) {
  const char* description = ::strerrordesc_np(error);
  return description != nullptr ? description : "Error " + std::to_string(error);
}

class SaveFailure {
 public:
  explicit SaveFailure(std::string_view location) : location_(location) {}
  [[noreturn]] void Raise(int error) const { Throw(error, SystemReason(error)); }
  // A directory is refused as a rewrite refuses it; a device, a pipe or a
  // socket could be written, but a save never puts a plain file in its place.
  [[noreturn]] void RaiseNotPlainFile(mode_t mode) const {
    if (S_ISDIR(mode)) Raise(EISDIR);
    Throw(EACCES, "Not a plain file");
  }

 private:
  // A step that an ending signal interrupted ends the program by that signal
  // instead; the old file stays whole either way.
  [[noreturn]] void Throw(int error, std::string reason) const {
    if (error == EINTR) EndIfSignalled();
    throw ReplaceError(RuntimeCodeForErrno(error, FileOperation::kWrite), location_, std::move(reason));
  }

  std::string location_;
};

std::filesystem::path DirectoryOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// Where a symbolic link points; a relative target counts from the link's folder.
std::filesystem::path LinkTarget(const std::filesystem::path& link, FileSystem& files, const SaveFailure& fail) {
  std::array<char, 4096> target{};
  const ssize_t length = files.Readlink(link, target.data(), target.size());
  if (length < 0) fail.Raise(errno);
  if (static_cast<std::size_t>(length) == target.size()) fail.Raise(ENAMETOOLONG);
  const std::filesystem::path next(std::string(target.data(), static_cast<std::size_t>(length)));
  return next.is_absolute() ? next : DirectoryOf(link) / next;
}

// The file a path finally names once its symbolic links are followed; a link
// may point at a file that does not exist yet, which the save then creates.
std::filesystem::path FollowLinks(const std::filesystem::path& path, FileSystem& files, const SaveFailure& fail) {
  std::filesystem::path current = path;
  for (int followed = 0; followed < kMostLinksFollowed; ++followed) {
    struct stat status {};
    if (files.Lstat(current, &status) != 0) {
      if (errno == ENOENT) return current;
      fail.Raise(errno);
    }
    if (!S_ISLNK(status.st_mode)) return current;
    current = LinkTarget(current, files, fail);
  }
  fail.Raise(ELOOP);
}

// The file being replaced, if there is one, once it is found fit to be: a
// plain file that the effective user may write.
std::optional<struct stat> ExamineTarget(const std::filesystem::path& target, FileSystem& files,
                                         const SaveFailure& fail) {
  struct stat status {};
  if (files.Lstat(target, &status) != 0) {
    if (errno == ENOENT) return std::nullopt;
    fail.Raise(errno);
  }
  if (!S_ISREG(status.st_mode)) fail.RaiseNotPlainFile(status.st_mode);
  if (files.Eaccess(target, W_OK) != 0) fail.Raise(errno);
  return status;
}

// Refusals that come from the folder's permissions: no write permission on
// it, or a sticky folder where the old file is another user's. A rewrite in
// place gets past them. A read-only file system (EROFS) is none of them: the
// file itself cannot be rewritten either.
bool FolderRefuses(int error) { return error == EACCES || error == EPERM; }

// The temporary file: created beside the target, removed again unless it has
// been renamed over the target.
class TemporaryFile {
 public:
  explicit TemporaryFile(FileSystem& files) : files_(files), descriptor_(files, -1) {}
  ~TemporaryFile() {
    if (descriptor_.IsOpen()) (void)descriptor_.Close();
    if (created_ && !renamed_) (void)files_.Unlink(path_);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Creates a file of a fresh name, exclusively; 0, or the system's error.
  // A name that is taken is never the error unless every name tried was.
  int Create(const std::filesystem::path& target, mode_t mode) {
    for (int attempt = 0; attempt < kMostTemporaryNamesTried; ++attempt) {
      path_ = NewTemporaryName(target);
      descriptor_.Adopt(files_.Open(path_, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
      if (descriptor_.IsOpen()) {
        created_ = true;
        return 0;
      }
      if (errno != EEXIST) return errno;
    }
    return EEXIST;
  }

  [[nodiscard]] int Descriptor() const { return descriptor_.Get(); }
  [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
  int Close() { return descriptor_.Close(); }
  void MarkRenamed() { renamed_ = true; }

 private:
  FileSystem& files_;
  std::filesystem::path path_;
  ScopedDescriptor descriptor_;
  bool created_ = false;
  bool renamed_ = false;
};

// Only root may give a file to another owner, and others may give it only a
// group they belong to: what may be kept is kept, the rest is no error. The
// set-ID bits are never carried over: they would make the new file run with
// its owner's or group's rights, which its writer may not have meant.
void KeepOwnerAndMode(int fd, const struct stat& old, FileSystem& files, const SaveFailure& fail) {
  if (files.Fchown(fd, old.st_uid, old.st_gid) != 0) (void)files.Fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  if (files.Fchmod(fd, old.st_mode & kPermissionBits & ~kSetIdBits) != 0) fail.Raise(errno);
}

void WriteAll(FileSystem& files, int fd, std::string_view bytes, const SaveFailure& fail) {
  while (!bytes.empty()) {
    const ssize_t written = files.Write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) {
      EndIfSignalled();
      continue;
    }
    if (written < 0) fail.Raise(errno);
    // A write that takes nothing means the disk can hold no more.
    if (written == 0) fail.Raise(ENOSPC);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// None once the new file is in place; the folder's refusal, for the caller to
// rewrite the file in place instead. Every other failure raises.
std::optional<int> ReplaceThroughTemporary(const std::filesystem::path& target, const std::optional<struct stat>& old,
                                           std::string_view bytes, FileSystem& files, const SaveFailure& fail) {
  TemporaryFile temporary(files);
  const int created = temporary.Create(target, old ? kPrivateMode : kNewFileMode);
  if (created != 0) {
    if (FolderRefuses(created)) return created;
    fail.Raise(created);
  }
  if (old) KeepOwnerAndMode(temporary.Descriptor(), *old, files, fail);
  WriteAll(files, temporary.Descriptor(), bytes, fail);
  if (files.Fsync(temporary.Descriptor()) != 0) fail.Raise(errno);
  if (temporary.Close() != 0) fail.Raise(errno);
  if (files.Rename(temporary.Path(), target) != 0) {
    const int refusal = errno;
    if (FolderRefuses(refusal)) return refusal;
    fail.Raise(refusal);
  }
  temporary.MarkRenamed();
  return std::nullopt;
}

// The file emptied and written again through a descriptor of its own. Not
// atomic: a failure part-way leaves it damaged, which the save reports. Its
// owner, group and permission bits stay as they are.
void RewriteInPlace(const std::filesystem::path& target, std::string_view bytes, FileSystem& files,
                    const SaveFailure& fail) {
  // Non-blocking and without following a link, so that whatever has been put
  // in the file's place since it was examined is refused, not waited for.
  ScopedDescriptor file(files, files.Open(target, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0));
  if (!file.IsOpen()) fail.Raise(errno);
  struct stat status {};
  if (files.Fstat(file.Get(), &status) != 0) fail.Raise(errno);
  if (!S_ISREG(status.st_mode)) fail.RaiseNotPlainFile(status.st_mode);
  if (files.Ftruncate(file.Get(), 0) != 0) fail.Raise(errno);
  WriteAll(files, file.Get(), bytes, fail);
  if (files.Fsync(file.Get()) != 0) fail.Raise(errno);
  if (file.Close() != 0) fail.Raise(errno);
}

// A file system that cannot sync a directory (or a directory we may write but
// not open) leaves the rename as durable as that file system makes it; a real
// failure of the disk is still reported.
bool DirectorySyncUnsupported(int error) {
  return error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP || error == EACCES;
}

void SyncDirectory(const std::filesystem::path& directory, FileSystem& files, const SaveFailure& fail) {
  ScopedDescriptor handle(files, files.Open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
  if (!handle.IsOpen()) {
    if (DirectorySyncUnsupported(errno)) return;
    fail.Raise(errno);
  }
  if (files.Fsync(handle.Get()) != 0 && !DirectorySyncUnsupported(errno)) fail.Raise(errno);
}

}  // namespace

void ReplaceFileSafely(const std::filesystem::path& path, std::string_view bytes, FileSystem& files,
                       std::string_view location) {
  const SaveFailure fail(location);
  const std::filesystem::path target = FollowLinks(path, files, fail);
  const std::optional<struct stat> old = ExamineTarget(target, files, fail);
  RemoveLeftoverTemporaries(target, files);
  const std::optional<int> refusal = ReplaceThroughTemporary(target, old, bytes, files, fail);
  if (!refusal) {
    SyncDirectory(DirectoryOf(target), files, fail);
    return;
  }
  // The folder takes no new file, yet the user may write the file itself, as
  // a plain rewrite does: rewrite it in place. With no file to rewrite, the
  // folder's refusal is the save's failure.
  if (!old) fail.Raise(*refusal);
  RewriteInPlace(target, bytes, files, fail);
}

}  // namespace basket
