#pragma once
// The system calls behind the data files and the printer, behind one small
// interface so that tests can make any of them fail part-way. Every function
// behaves like its POSIX namesake: -1 (or a negative size) with errno set on
// failure. The *At calls work relative to a folder's descriptor, so that a
// save or a load reaches the file it has checked, whatever is renamed in the
// paths above it meanwhile.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>

namespace basket {

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual int Open(const std::filesystem::path& path, int flags, mode_t mode) = 0;
  virtual int OpenAt(int folder, const std::filesystem::path& name, int flags, mode_t mode) = 0;
  virtual ssize_t Read(int fd, void* buffer, std::size_t size) = 0;
  virtual ssize_t Pread(int fd, void* buffer, std::size_t size, off_t offset) = 0;
  virtual ssize_t Write(int fd, const void* data, std::size_t size) = 0;
  virtual ssize_t Pwrite(int fd, const void* data, std::size_t size, off_t offset) = 0;
  virtual int Fsync(int fd) = 0;
  virtual int Fchmod(int fd, mode_t mode) = 0;
  virtual int Fchown(int fd, uid_t owner, gid_t group) = 0;
  virtual int Ftruncate(int fd, off_t length) = 0;
  // posix_fallocate, which gives its error as its result; here -1 and errno
  // like the rest.
  virtual int Fallocate(int fd, off_t offset, off_t length) = 0;
  virtual int Fstat(int fd, struct stat* status) = 0;
  // statx() of the open file itself (AT_EMPTY_PATH), for what fstat does not
  // give: the file's birth time, where its file system keeps one (STATX_BTIME
  // set in stx_mask).
  virtual int Statx(int fd, unsigned mask, struct statx* status) = 0;
  virtual int Close(int fd) = 0;
  // flock(); the callers always ask with LOCK_NB and wait in Pause.
  virtual int Flock(int fd, int operation) = 0;
  // fcntl() with F_OFD_SETLK or F_OFD_GETLK: a lock on a range of bytes held
  // by the open file description, which flock() locks never meet.
  virtual int FcntlLock(int fd, int command, struct flock* lock) = 0;
  // poll() for POLLOUT on one descriptor, for at most `bound`: 1 when a write
  // would not block (or would fail at once), 0 when the time is up, -1 with
  // EINTR when a signal came. An ending signal recorded before the wait began
  // counts as one that came during it, so none is missed between the caller's
  // last look and the wait.
  virtual int WaitUntilWritable(int fd, std::chrono::milliseconds bound) = 0;
  // Sleeps for `length`; -1 with EINTR when a signal came, as nanosleep().
  virtual int Pause(std::chrono::milliseconds length) = 0;

  virtual int FstatAt(int folder, const std::filesystem::path& name, struct stat* status, int flags) = 0;
  virtual ssize_t ReadlinkAt(int folder, const std::filesystem::path& name, char* buffer, std::size_t size) = 0;
  // renameat2(); flags 0 or RENAME_NOREPLACE.
  virtual int RenameAt(int fromFolder, const std::filesystem::path& from, int toFolder,
                       const std::filesystem::path& to, unsigned flags) = 0;
  virtual int UnlinkAt(int folder, const std::filesystem::path& name, int flags) = 0;
  // linkat(): a second name for a file, never replacing one that is taken.
  virtual int LinkAt(int fromFolder, const std::filesystem::path& from, int toFolder, const std::filesystem::path& to,
                     int flags) = 0;
  virtual int MkdirAt(int folder, const std::filesystem::path& name, mode_t mode) = 0;

  // The file mode and access control list of one open file given to another,
  // with the system's ACL library: 0, or -1 and errno.
  virtual int CopyAccessControl(int from, int to) = 0;
  // The extended attributes that are not permissions (user.*, security.*
  // as the system's attribute library chooses them) copied the same way.
  virtual int CopyExtendedAttributes(int from, int to) = 0;

  // The user's own folder for the program's state, where a rewrite in place
  // keeps its redo copy: $XDG_STATE_HOME/basketnavigator (XDG_STATE_HOME
  // being absolute), else $HOME/.local/state/basketnavigator; none without
  // an absolute HOME either.
  [[nodiscard]] virtual std::optional<std::filesystem::path> StateFolder() const = 0;
};

// The real calls.
class PosixFileSystem : public FileSystem {
 public:
  int Open(const std::filesystem::path& path, int flags, mode_t mode) override;
  int OpenAt(int folder, const std::filesystem::path& name, int flags, mode_t mode) override;
  ssize_t Read(int fd, void* buffer, std::size_t size) override;
  ssize_t Pread(int fd, void* buffer, std::size_t size, off_t offset) override;
  ssize_t Write(int fd, const void* data, std::size_t size) override;
  ssize_t Pwrite(int fd, const void* data, std::size_t size, off_t offset) override;
  int Fsync(int fd) override;
  int Fchmod(int fd, mode_t mode) override;
  int Fchown(int fd, uid_t owner, gid_t group) override;
  int Ftruncate(int fd, off_t length) override;
  int Fallocate(int fd, off_t offset, off_t length) override;
  int Fstat(int fd, struct stat* status) override;
  int Statx(int fd, unsigned mask, struct statx* status) override;
  int Close(int fd) override;
  int Flock(int fd, int operation) override;
  int FcntlLock(int fd, int command, struct flock* lock) override;
  int WaitUntilWritable(int fd, std::chrono::milliseconds bound) override;
  int Pause(std::chrono::milliseconds length) override;

  int FstatAt(int folder, const std::filesystem::path& name, struct stat* status, int flags) override;
  ssize_t ReadlinkAt(int folder, const std::filesystem::path& name, char* buffer, std::size_t size) override;
  int RenameAt(int fromFolder, const std::filesystem::path& from, int toFolder, const std::filesystem::path& to,
               unsigned flags) override;
  int UnlinkAt(int folder, const std::filesystem::path& name, int flags) override;
  int LinkAt(int fromFolder, const std::filesystem::path& from, int toFolder, const std::filesystem::path& to,
             int flags) override;
  int MkdirAt(int folder, const std::filesystem::path& name, mode_t mode) override;

  int CopyAccessControl(int from, int to) override;
  int CopyExtendedAttributes(int from, int to) override;

  [[nodiscard]] std::optional<std::filesystem::path> StateFolder() const override;
};

// The one the program uses.
[[nodiscard]] FileSystem& DefaultFileSystem();

}  // namespace basket
