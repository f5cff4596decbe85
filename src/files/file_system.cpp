#include "files/file_system.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <span>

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

int PosixFileSystem::WaitUntilWritable(int fd, std::chrono::milliseconds bound) {
  pollfd device{.fd = fd, .events = POLLOUT, .revents = 0};
  return PollUnlessEnding(std::span(&device, 1), bound);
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
