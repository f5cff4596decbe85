#pragma once
// The real system calls, with one of them made to fail on demand, and a log
// of the calls made so that a test can check their order.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/ending_signal.h"
#include "files/file_system.h"

namespace basket::testing {

enum class FileCall {
  kOpenFile,
  kOpenDirectory,
  kRead,
  kWrite,
  kFsyncFile,
  kFsyncDirectory,
  kFchmod,
  kFchown,
  kFtruncate,
  kClose,
  kRename,
  kLstat,
  kEaccess,
  kReadlink,
  kUnlink,
};

class FaultyFileSystem : public PosixFileSystem {
 public:
  // The next `times` calls of `call` fail with `error`, after `passes` such
  // calls have gone through. A failing Close still closes the descriptor, as
  // POSIX does.
  void FailOn(FileCall call, int error, int passes = 0, int times = 1) {
    failing_ = call;
    error_ = error;
    passes_ = passes;
    times_ = times;
  }
  // Writes take `bytes` in all, then fail with `error` (0: take nothing).
  void FailWritesAfter(std::size_t bytes, int error) {
    writeBudget_ = bytes;
    error_ = error;
  }
  // The failure set up with FailOn comes with an ending signal, as if the
  // signal had arrived during the call (which then fails with EINTR).
  void SignalDuringFailure(int signal) { signalDuringFailure_ = signal; }
  // Every write takes at most `bytes`: short writes.
  void ShortenWritesTo(std::size_t bytes) { writeLimit_ = bytes; }
  // Every read gives at most one byte, then EINTR once: short reads.
  void InterruptReads() { interruptReads_ = true; }
  // Descriptors of files opened for writing are replaced by the device at
  // `path` (say /dev/full), so the kernel's own failure reaches the save.
  void RedirectWritesTo(std::string path) { device_ = std::move(path); }

  [[nodiscard]] const std::vector<FileCall>& Calls() const { return calls_; }
  // The files created (O_CREAT) so far, in order: the temporary files of saves.
  [[nodiscard]] const std::vector<std::filesystem::path>& Created() const { return created_; }

  int Open(const std::filesystem::path& path, int flags, mode_t mode) override {
    const bool directory = (flags & O_DIRECTORY) != 0;
    if (Fails(directory ? FileCall::kOpenDirectory : FileCall::kOpenFile)) return -1;
    const int fd = PosixFileSystem::Open(path, flags, mode);
    if (fd >= 0 && (flags & O_CREAT) != 0) created_.push_back(path);
    if (fd >= 0 && directory) directories_.insert(fd);
    if (fd >= 0 && device_ && (flags & O_ACCMODE) == O_WRONLY) {
      const int device = ::open(device_->c_str(), O_WRONLY | O_CLOEXEC);
      ::dup2(device, fd);
      ::close(device);
    }
    return fd;
  }
  ssize_t Read(int fd, void* buffer, std::size_t size) override {
    if (Fails(FileCall::kRead)) return -1;
    if (interruptReads_) {
      interruptNext_ = !interruptNext_;
      if (interruptNext_) {
        errno = EINTR;
        return -1;
      }
      size = std::min<std::size_t>(size, 1);
    }
    return PosixFileSystem::Read(fd, buffer, size);
  }
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    if (Fails(FileCall::kWrite)) return -1;
    if (writeBudget_) {
      if (*writeBudget_ == 0) {
        errno = error_;
        return error_ == 0 ? 0 : -1;
      }
      size = std::min(size, *writeBudget_);
      *writeBudget_ -= size;
    }
    if (writeLimit_) size = std::min(size, *writeLimit_);
    return PosixFileSystem::Write(fd, data, size);
  }
  int Fsync(int fd) override {
    if (Fails(directories_.count(fd) != 0 ? FileCall::kFsyncDirectory : FileCall::kFsyncFile)) return -1;
    return PosixFileSystem::Fsync(fd);
  }
  int Fchmod(int fd, mode_t mode) override {
    if (Fails(FileCall::kFchmod)) return -1;
    return PosixFileSystem::Fchmod(fd, mode);
  }
  int Fchown(int fd, uid_t owner, gid_t group) override {
    if (Fails(FileCall::kFchown)) return -1;
    return PosixFileSystem::Fchown(fd, owner, group);
  }
  int Ftruncate(int fd, off_t length) override {
    if (Fails(FileCall::kFtruncate)) return -1;
    return PosixFileSystem::Ftruncate(fd, length);
  }
  int Close(int fd) override {
    directories_.erase(fd);
    if (Fails(FileCall::kClose)) {
      (void)PosixFileSystem::Close(fd);
      errno = error_;
      return -1;
    }
    return PosixFileSystem::Close(fd);
  }
  int Lstat(const std::filesystem::path& path, struct stat* status) override {
    if (Fails(FileCall::kLstat)) return -1;
    return PosixFileSystem::Lstat(path, status);
  }
  int Eaccess(const std::filesystem::path& path, int mode) override {
    if (Fails(FileCall::kEaccess)) return -1;
    return PosixFileSystem::Eaccess(path, mode);
  }
  ssize_t Readlink(const std::filesystem::path& path, char* buffer, std::size_t size) override {
    if (Fails(FileCall::kReadlink)) return -1;
    return PosixFileSystem::Readlink(path, buffer, size);
  }
  int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (Fails(FileCall::kRename)) return -1;
    return PosixFileSystem::Rename(from, to);
  }
  int Unlink(const std::filesystem::path& path) override {
    if (Fails(FileCall::kUnlink)) return -1;
    return PosixFileSystem::Unlink(path);
  }

 private:
  bool Fails(FileCall call) {
    calls_.push_back(call);
    if (failing_ != call) return false;
    if (passes_-- > 0) return false;
    if (--times_ == 0) failing_.reset();
    if (signalDuringFailure_ != 0) RecordEndingSignal(signalDuringFailure_);
    errno = error_;
    return true;
  }

  std::vector<FileCall> calls_;
  std::vector<std::filesystem::path> created_;
  std::optional<FileCall> failing_;
  int error_ = 0;
  int passes_ = 0;
  int times_ = 0;
  int signalDuringFailure_ = 0;
  std::optional<std::size_t> writeBudget_;
  std::optional<std::size_t> writeLimit_;
  bool interruptReads_ = false;
  bool interruptNext_ = false;
  std::optional<std::string> device_;
  std::set<int> directories_;
};

}  // namespace basket::testing
