/*
 * Passes the file calls of the layers above straight to the kernel and to the ACL and attribute
 * libraries, adding almost nothing. Results and errno come back as the system left them, so short
 * counts, EINTR and retries are the callers' to handle, and errno must be read before another call
 * changes it. The few methods that do more adapt an odd error convention, convert a time or pick a
 * folder from the environment. The object holds no fields, so one shared instance serves the whole
 * program.
 */
#include "files/file_system.h"

#include <acl/libacl.h>
#include <attr/libattr.h>
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <span>

#include "base/ending_signal.h"

namespace basket {

namespace {

// A timespec for a length of time.
timespec TimespecOf(std::chrono::milliseconds length) {
  // nanosleep() refuses a tv_nsec of a full second or more, so whole seconds are split off first:
  // 2500 ms becomes 2 s and 500000000 ns.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(length);
  return timespec{.tv_sec = seconds.count(),
                  .tv_nsec = std::chrono::duration_cast<std::chrono::nanoseconds>(length - seconds).count()};
}

// An environment variable that holds an absolute path.
std::optional<std::filesystem::path> AbsolutePathIn(const char* variable) {
  const char* value = std::getenv(variable);
  // An empty value fails here too, its first character being the terminating zero; a relative path
  // would depend on the current folder.
  if (value == nullptr || value[0] != '/') return std::nullopt;
  return std::filesystem::path(value);
}

}  // namespace

int PosixFileSystem::Open(const std::filesystem::path& path, int flags, mode_t mode) {
  // The mode counts only when O_CREAT makes the file, and the umask cuts it: 0666 under umask 022
  // gives 0644.
  return ::open(path.c_str(), flags, mode);
}

int PosixFileSystem::OpenAt(int folder, const std::filesystem::path& name, int flags, mode_t mode) {
  return ::openat(folder, name.c_str(), flags, mode);
}

ssize_t PosixFileSystem::Read(int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); }

ssize_t PosixFileSystem::Pread(int fd, void* buffer, std::size_t size, off_t offset) {
  return ::pread(fd, buffer, size, offset);
}

// May take fewer bytes than offered; Printer::EndPrintout therefore loops over the rest.
ssize_t PosixFileSystem::Write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }

ssize_t PosixFileSystem::Pwrite(int fd, const void* data, std::size_t size, off_t offset) {
  return ::pwrite(fd, data, size, offset);
}

int PosixFileSystem::Fsync(int fd) { return ::fsync(fd); }

int PosixFileSystem::Fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }

int PosixFileSystem::Fchown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }

int PosixFileSystem::Ftruncate(int fd, off_t length) { return ::ftruncate(fd, length); }

int PosixFileSystem::Fallocate(int fd, off_t offset, off_t length) {
  // posix_fallocate() does not set errno, so its result is copied there for callers that read
  // errno after -1.
  const int error = ::posix_fallocate(fd, offset, length);
  if (error == 0) return 0;
  errno = error;
  return -1;
}

int PosixFileSystem::Fstat(int fd, struct stat* status) { return ::fstat(fd, status); }

int PosixFileSystem::Statx(int fd, unsigned mask, struct statx* status) {
  return ::statx(fd, "", AT_EMPTY_PATH, mask, status);
}

// Not to be repeated after EINTR: Linux has freed the number by then, and another open file may
// have it.
int PosixFileSystem::Close(int fd) { return ::close(fd); }

int PosixFileSystem::Flock(int fd, int operation) { return ::flock(fd, operation); }

int PosixFileSystem::FcntlLock(int fd, int command, struct flock* lock) { return ::fcntl(fd, command, lock); }

int PosixFileSystem::WaitUntilWritable(int fd, std::chrono::milliseconds bound) {
  pollfd device{.fd = fd, .events = POLLOUT, .revents = 0};
  return PollUnlessEnding(std::span(&device, 1), bound);
}

int PosixFileSystem::Pause(std::chrono::milliseconds length) {
  const timespec pause = TimespecOf(length);
  // The time left after a signal is dropped, so an interrupted pause is simply shorter; LockWithin
  // counts it as a whole one.
  return ::nanosleep(&pause, nullptr);
}

int PosixFileSystem::FstatAt(int folder, const std::filesystem::path& name, struct stat* status, int flags) {
  return ::fstatat(folder, name.c_str(), status, flags);
}

ssize_t PosixFileSystem::ReadlinkAt(int folder, const std::filesystem::path& name, char* buffer, std::size_t size) {
  // The buffer gets no terminating zero, and a result equal to size may mean a target cut short.
  return ::readlinkat(folder, name.c_str(), buffer, size);
}

int PosixFileSystem::RenameAt(int fromFolder, const std::filesystem::path& from, int toFolder,
                              const std::filesystem::path& to, unsigned flags) {
  return ::renameat2(fromFolder, from.c_str(), toFolder, to.c_str(), flags);
}

int PosixFileSystem::UnlinkAt(int folder, const std::filesystem::path& name, int flags) {
  return ::unlinkat(folder, name.c_str(), flags);
}

int PosixFileSystem::LinkAt(int fromFolder, const std::filesystem::path& from, int toFolder,
                            const std::filesystem::path& to, int flags) {
  return ::linkat(fromFolder, from.c_str(), toFolder, to.c_str(), flags);
}

int PosixFileSystem::MkdirAt(int folder, const std::filesystem::path& name, mode_t mode) {
  return ::mkdirat(folder, name.c_str(), mode);
}

// Both libraries name the files only in their messages, which go nowhere here.
int PosixFileSystem::CopyAccessControl(int from, int to) { return ::perm_copy_fd("", from, "", to, nullptr); }

int PosixFileSystem::CopyExtendedAttributes(int from, int to) {
  // The first null selects the library's own check, which skips attributes that hold permissions;
  // the second silences its messages.
  return ::attr_copy_fd("", from, "", to, nullptr, nullptr);
}

std::optional<std::filesystem::path> PosixFileSystem::StateFolder() const {
  // A relative XDG_STATE_HOME counts as unset and HOME is tried next. The path is only put
  // together here, not created.
  if (std::optional<std::filesystem::path> state = AbsolutePathIn("XDG_STATE_HOME")) return *state / "basketnavigator";
  if (std::optional<std::filesystem::path> home = AbsolutePathIn("HOME")) {
    return *home / ".local" / "state" / "basketnavigator";
  }
  return std::nullopt;
}

FileSystem& DefaultFileSystem() {
  // Built on the first call and kept until the program exits, so references held by locks and
  // marks stay valid.
  static PosixFileSystem posix;
  return posix;
}

}  // namespace basket
