#include "files/safe_replace.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>
#include <string>

#include "base/runtime_error.h"
#include "files/scoped_descriptor.h"

namespace basket {

namespace {

constexpr int kMostLinksFollowed = 40;
constexpr int kMostTemporaryNamesTried = 100;
constexpr mode_t kPermissionBits = 07777;

class SaveFailure {
 public:
  explicit SaveFailure(std::string_view location) : location_(location) {}
  [[noreturn]] void Raise(int error) const {
    throw RuntimeError(RuntimeCodeForErrno(error, FileOperation::kWrite), location_);
  }

 private:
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

// The permission bits of the file being replaced, if there is one.
std::optional<mode_t> PermissionsOf(const std::filesystem::path& target, FileSystem& files) {
  struct stat status {};
  if (files.Lstat(target, &status) != 0) return std::nullopt;
  return status.st_mode & kPermissionBits;
}

// ".Corner.DAT.tmp-<process>-<serial>": hidden, beside the target, and never
// a store's name, since it does not end in ".DAT".
std::filesystem::path TemporaryName(const std::filesystem::path& target, unsigned serial) {
  std::string name(".");
  name.append(target.filename().string());
  name.append(".tmp-");
  name.append(std::to_string(::getpid()));
  name.append("-");
  name.append(std::to_string(serial));
  return DirectoryOf(target) / name;
}

// The temporary file: created beside the target, removed again unless it has
// been renamed over the target.
class TemporaryFile {
 public:
  TemporaryFile(const std::filesystem::path& target, FileSystem& files, const SaveFailure& fail)
      : files_(files), descriptor_(files, -1) {
    static unsigned serial = 0;
    for (int attempt = 0; attempt < kMostTemporaryNamesTried; ++attempt) {
      path_ = TemporaryName(target, ++serial);
      // Created with the usual permissions for a new file (the umask applies);
      // a replaced file's own bits are set afterwards.
      descriptor_.Adopt(files.Open(path_, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
      if (descriptor_.IsOpen()) return;
      if (errno != EEXIST) fail.Raise(errno);
    }
    fail.Raise(EEXIST);
  }
  ~TemporaryFile() {
    if (descriptor_.IsOpen()) (void)descriptor_.Close();
    if (!renamed_) (void)files_.Unlink(path_);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  [[nodiscard]] int Descriptor() const { return descriptor_.Get(); }
  [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
  int Close() { return descriptor_.Close(); }
  void MarkRenamed() { renamed_ = true; }

 private:
  FileSystem& files_;
  std::filesystem::path path_;
  ScopedDescriptor descriptor_;
  bool renamed_ = false;
};

void WriteAll(FileSystem& files, int fd, std::string_view bytes, const SaveFailure& fail) {
  while (!bytes.empty()) {
    const ssize_t written = files.Write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) fail.Raise(errno);
    // A write that takes nothing means the disk can hold no more.
    if (written == 0) fail.Raise(ENOSPC);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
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
  const std::optional<mode_t> permissions = PermissionsOf(target, files);

  TemporaryFile temporary(target, files, fail);
  if (permissions && files.Fchmod(temporary.Descriptor(), *permissions) != 0) fail.Raise(errno);
  WriteAll(files, temporary.Descriptor(), bytes, fail);
  if (files.Fsync(temporary.Descriptor()) != 0) fail.Raise(errno);
  if (temporary.Close() != 0) fail.Raise(errno);
  if (files.Rename(temporary.Path(), target) != 0) fail.Raise(errno);
  temporary.MarkRenamed();
  SyncDirectory(DirectoryOf(target), files, fail);
}

}  // namespace basket
