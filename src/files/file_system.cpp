#include "files/file_system.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/ending_signal.h"

namespace basket {

int PosixFileSystem::Open(const std::filesystem::path& path, int flags, mode_t mode) {
  return ::open(path.c_str(), flags, mode);
}

ssize_t PosixFileSystem::Read(int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); }

ssize_t PosixFileSystem::Write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }

int PosixFileSystem::Fsync(int fd) { return ::fsync(fd); }

int PosixFileSystem::Fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }

int PosixFileSystem::Fchown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }

int PosixFileSystem::Ftruncate(int fd, off_t length) { return ::ftruncate(fd, length); }

int PosixFileSystem::Fstat(int fd, struct stat* status) { return ::fstat(fd, status); }

int PosixFileSystem::Close(int fd) { return ::close(fd); }

// The ending signals are held back from the last look at the record to the
// wait, which lets them in again; so one that comes in between still wakes it.
int PosixFileSystem::WaitUntilWritable(int fd, std::chrono::milliseconds bound) {
  const sigset_t ending = EndingSignalSet();
  sigset_t previous{};
  pthread_sigmask(SIG_BLOCK, &ending, &previous);
  int result = -1;
  if (PendingEndingSignal() != 0) {
    errno = EINTR;
  } else {
    pollfd device{.fd = fd, .events = POLLOUT, .revents = 0};
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(bound);
    const timespec timeout{.tv_sec = seconds.count(),
                           .tv_nsec = std::chrono::duration_cast<std::chrono::nanoseconds>(bound - seconds).count()};
    result = ::ppoll(&device, 1, &timeout, &previous);
  }
  const int error = errno;
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  errno = error;
  return result;
}

int PosixFileSystem::Lstat(const std::filesystem::path& path, struct stat* status) {
  return ::lstat(path.c_str(), status);
}

int PosixFileSystem::Eaccess(const std::filesystem::path& path, int mode) {
  return ::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS);
}

ssize_t PosixFileSystem::Readlink(const std::filesystem::path& path, char* buffer, std::size_t size) {
  return ::readlink(path.c_str(), buffer, size);
}

int PosixFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  return std::rename(from.c_str(), to.c_str());
}

int PosixFileSystem::Unlink(const std::filesystem::path& path) { return ::unlink(path.c_str()); }

FileSystem& DefaultFileSystem() {
  static PosixFileSystem posix;
  return posix;
}

}  // namespace basket
