#pragma once
// The system calls behind the data files and the printer, behind one small
// interface so that tests can make any of them fail part-way. Every function
// behaves like its POSIX namesake: -1 (or a negative size) with errno set on
// failure.

#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>

namespace basket {

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual int Open(const std::filesystem::path& path, int flags, mode_t mode) = 0;
  virtual ssize_t Read(int fd, void* buffer, std::size_t size) = 0;
  virtual ssize_t Write(int fd, const void* data, std::size_t size) = 0;
  virtual int Fsync(int fd) = 0;
  virtual int Fchmod(int fd, mode_t mode) = 0;
  virtual int Fchown(int fd, uid_t owner, gid_t group) = 0;
  virtual int Ftruncate(int fd, off_t length) = 0;
  virtual int Fstat(int fd, struct stat* status) = 0;
  virtual int Close(int fd) = 0;
  // poll() for POLLOUT on one descriptor, for at most `bound`: 1 when a write
  // would not block (or would fail at once), 0 when the time is up, -1 with
  // EINTR when a signal came. An ending signal recorded before the wait began
  // counts as one that came during it, so none is missed between the caller's
  // last look and the wait.
  virtual int WaitUntilWritable(int fd, std::chrono::milliseconds bound) = 0;

  virtual int Lstat(const std::filesystem::path& path, struct stat* status) = 0;
  // Whether the effective user (not the real one) may use the file as `mode`
  // (W_OK, ...) says; as eaccess() and faccessat() with AT_EACCESS.
  virtual int Eaccess(const std::filesystem::path& path, int mode) = 0;
  virtual ssize_t Readlink(const std::filesystem::path& path, char* buffer, std::size_t size) = 0;
  virtual int Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  virtual int Unlink(const std::filesystem::path& path) = 0;
};

// The real calls.
class PosixFileSystem : public FileSystem {
 public:
  int Open(const std::filesystem::path& path, int flags, mode_t mode) override;
  ssize_t Read(int fd, void* buffer, std::size_t size) override;
  ssize_t Write(int fd, const void* data, std::size_t size) override;
  int Fsync(int fd) override;
  int Fchmod(int fd, mode_t mode) override;
  int Fchown(int fd, uid_t owner, gid_t group) override;
  int Ftruncate(int fd, off_t length) override;
  int Fstat(int fd, struct stat* status) override;
  int Close(int fd) override;
  int WaitUntilWritable(int fd, std::chrono::milliseconds bound) override;

  int Lstat(const std::filesystem::path& path, struct stat* status) override;
  int Eaccess(const std::filesystem::path& path, int mode) override;
  ssize_t Readlink(const std::filesystem::path& path, char* buffer, std::size_t size) override;
  int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  int Unlink(const std::filesystem::path& path) override;
};

// The one the program uses.
[[nodiscard]] FileSystem& DefaultFileSystem();

}  // namespace basket
