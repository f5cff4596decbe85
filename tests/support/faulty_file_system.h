#pragma once
// The real system calls, with one of them made to fail on demand, and a log
// of the calls made so that a test can check their order.

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <functional>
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
  kFallocate,
  kClose,
  kFlock,
  kFcntlLock,
  kPause,
  kStat,
  kReadlink,
  kRename,
  kUnlink,
  kLink,
  kMkdir,
  kCopyAccessControl,
  kCopyAttributes,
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
  // `path` (say /dev/full) at their first write, so the kernel's own failure
  // reaches the save; until then they are the files' own.
  void RedirectWritesTo(std::string path) { device_ = std::move(path); }
  // Pauses (between tries of a lock) take their time, as with another
  // program that holds the lock for a moment.
  void PauseForReal() { pausesForReal_ = true; }
  // Fallocate reserves as the C library does where the file system cannot:
  // by writing zeros past the file's end, through Pwrite, so that the write
  // budget and the write limit apply and a reservation can stop part-way.
  void EmulateReservation() { emulateReservation_ = true; }
  // Statx gives no birth time, as on a file system that keeps none.
  void HideBirthTimes() { hideBirthTimes_ = true; }
  // Renames refuse RENAME_NOREPLACE with EINVAL, as on a file system that
  // cannot rename without replacing (NFS, some FUSE ones).
  void RefuseRenameWithoutReplace() { refuseNoReplace_ = true; }
  // The user's state folder for redo copies; none unless set, so that no
  // test writes into the home of the user running the tests.
  void SetStateFolder(std::filesystem::path folder) { stateFolder_ = std::move(folder); }
  // Runs before the n-th call (from 0) of `call` goes through, as another
  // program acting at that moment would.
  void Before(FileCall call, int passes, std::function<void()> action) {
    beforeCall_ = call;
    beforePasses_ = passes;
    beforeAction_ = std::move(action);
  }

  [[nodiscard]] const std::vector<FileCall>& Calls() const { return calls_; }
  // The files created (O_CREAT) so far, in order: the temporary files of saves.
  [[nodiscard]] const std::vector<std::filesystem::path>& Created() const { return created_; }

  int Open(const std::filesystem::path& path, int flags, mode_t mode) override {
    if (Fails((flags & O_DIRECTORY) != 0 ? FileCall::kOpenDirectory : FileCall::kOpenFile)) return -1;
    return Opened(PosixFileSystem::Open(path, flags, mode), path, flags);
  }
  int OpenAt(int folder, const std::filesystem::path& name, int flags, mode_t mode) override {
    if (Fails((flags & O_DIRECTORY) != 0 ? FileCall::kOpenDirectory : FileCall::kOpenFile)) return -1;
    return Opened(PosixFileSystem::OpenAt(folder, name, flags, mode), name, flags);
  }
  ssize_t Read(int fd, void* buffer, std::size_t size) override {
    if (!Reads(size)) return -1;
    return PosixFileSystem::Read(fd, buffer, size);
  }
  ssize_t Pread(int fd, void* buffer, std::size_t size, off_t offset) override {
    if (!Reads(size)) return -1;
    return PosixFileSystem::Pread(fd, buffer, size, offset);
  }
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    if (!Writes(fd, size)) return error_ == 0 && writeBudget_ ? 0 : -1;
    return PosixFileSystem::Write(fd, data, size);
  }
  ssize_t Pwrite(int fd, const void* data, std::size_t size, off_t offset) override {
    if (!Writes(fd, size)) return error_ == 0 && writeBudget_ ? 0 : -1;
    return PosixFileSystem::Pwrite(fd, data, size, offset);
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
  int Fallocate(int fd, off_t offset, off_t length) override {
    if (Fails(FileCall::kFallocate)) return -1;
    if (emulateReservation_) return WriteZerosUpTo(fd, offset + length);
    return PosixFileSystem::Fallocate(fd, offset, length);
  }
  int Statx(int fd, unsigned mask, struct statx* status) override {
    const int got = PosixFileSystem::Statx(fd, mask, status);
    if (got == 0 && hideBirthTimes_) status->stx_mask &= ~static_cast<unsigned>(STATX_BTIME);
    return got;
  }
  int Close(int fd) override {
    directories_.erase(fd);
    redirected_.erase(fd);
    if (Fails(FileCall::kClose)) {
      (void)PosixFileSystem::Close(fd);
      errno = error_;
      return -1;
    }
    return PosixFileSystem::Close(fd);
  }
  int Flock(int fd, int operation) override {
    if (Fails(FileCall::kFlock)) return -1;
    return PosixFileSystem::Flock(fd, operation);
  }
  int FcntlLock(int fd, int command, struct flock* lock) override {
    if (Fails(FileCall::kFcntlLock)) return -1;
    return PosixFileSystem::FcntlLock(fd, command, lock);
  }
  // A pause takes no time, unless PauseForReal: a test of a lock that stays
  // taken ends at once.
  int Pause(std::chrono::milliseconds length) override {
    if (Fails(FileCall::kPause)) return -1;
    return pausesForReal_ ? PosixFileSystem::Pause(length) : 0;
  }
  int FstatAt(int folder, const std::filesystem::path& name, struct stat* status, int flags) override {
    if (Fails(FileCall::kStat)) return -1;
    return PosixFileSystem::FstatAt(folder, name, status, flags);
  }
  ssize_t ReadlinkAt(int folder, const std::filesystem::path& name, char* buffer, std::size_t size) override {
    if (Fails(FileCall::kReadlink)) return -1;
    return PosixFileSystem::ReadlinkAt(folder, name, buffer, size);
  }
  int RenameAt(int fromFolder, const std::filesystem::path& from, int toFolder, const std::filesystem::path& to,
               unsigned flags) override {
    if (Fails(FileCall::kRename)) return -1;
    if (refuseNoReplace_ && (flags & RENAME_NOREPLACE) != 0) {
      errno = EINVAL;
      return -1;
    }
    return PosixFileSystem::RenameAt(fromFolder, from, toFolder, to, flags);
  }
  int UnlinkAt(int folder, const std::filesystem::path& name, int flags) override {
    if (Fails(FileCall::kUnlink)) return -1;
    return PosixFileSystem::UnlinkAt(folder, name, flags);
  }
  int LinkAt(int fromFolder, const std::filesystem::path& from, int toFolder, const std::filesystem::path& to,
             int flags) override {
    if (Fails(FileCall::kLink)) return -1;
    return PosixFileSystem::LinkAt(fromFolder, from, toFolder, to, flags);
  }
  int MkdirAt(int folder, const std::filesystem::path& name, mode_t mode) override {
    if (Fails(FileCall::kMkdir)) return -1;
    return PosixFileSystem::MkdirAt(folder, name, mode);
  }
  int CopyAccessControl(int from, int to) override {
    if (Fails(FileCall::kCopyAccessControl)) return -1;
    return PosixFileSystem::CopyAccessControl(from, to);
  }
  int CopyExtendedAttributes(int from, int to) override {
    if (Fails(FileCall::kCopyAttributes)) return -1;
    return PosixFileSystem::CopyExtendedAttributes(from, to);
  }
  [[nodiscard]] std::optional<std::filesystem::path> StateFolder() const override { return stateFolder_; }

 private:
  int Opened(int fd, const std::filesystem::path& path, int flags) {
    if (fd >= 0 && (flags & O_CREAT) != 0) created_.push_back(path);
    if (fd >= 0 && (flags & O_DIRECTORY) != 0) directories_.insert(fd);
    if (fd >= 0 && device_ && (flags & O_ACCMODE) == O_WRONLY) redirected_.insert(fd);
    return fd;
  }
  int WriteZerosUpTo(int fd, off_t end) {
    struct stat status {};
    if (PosixFileSystem::Fstat(fd, &status) != 0) return -1;
    const std::string zeros(4096, '\0');
    for (off_t at = status.st_size; at < end;) {
      const std::size_t piece = std::min(zeros.size(), static_cast<std::size_t>(end - at));
      const ssize_t written = Pwrite(fd, zeros.data(), piece, at);
      if (written <= 0) {
        if (written == 0) errno = ENOSPC;
        return -1;
      }
      at += written;
    }
    return 0;
  }

  // The device put in the place of a descriptor to be redirected.
  void Redirect(int fd) {
    if (redirected_.erase(fd) == 0) return;
    const int device = ::open(device_->c_str(), O_WRONLY | O_CLOEXEC);
    ::dup2(device, fd);
    ::close(device);
  }
  // False when the read is to fail; `size` cut for short reads.
  bool Reads(std::size_t& size) {
    if (Fails(FileCall::kRead)) return false;
    if (interruptReads_) {
      interruptNext_ = !interruptNext_;
      if (interruptNext_) {
        errno = EINTR;
        return false;
      }
      size = std::min<std::size_t>(size, 1);
    }
    return true;
  }
  // False when the write is to fail (taking nothing when error_ is 0 and a
  // budget is set); `size` cut to the budget and the limit.
  bool Writes(int fd, std::size_t& size) {
    if (Fails(FileCall::kWrite)) return false;
    Redirect(fd);
    if (writeBudget_) {
      if (*writeBudget_ == 0) {
        errno = error_;
        return false;
      }
      size = std::min(size, *writeBudget_);
      *writeBudget_ -= size;
    }
    if (writeLimit_) size = std::min(size, *writeLimit_);
    return true;
  }

  bool Fails(FileCall call) {
    calls_.push_back(call);
    if (beforeAction_ && beforeCall_ == call && beforePasses_-- == 0) {
      const std::function<void()> action = std::move(beforeAction_);
      beforeAction_ = nullptr;
      action();
    }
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
  std::set<int> redirected_;  // opened for writing, to be redirected at the first write
  std::optional<std::filesystem::path> stateFolder_;
  bool pausesForReal_ = false;
  bool emulateReservation_ = false;
  bool hideBirthTimes_ = false;
  bool refuseNoReplace_ = false;
  std::optional<FileCall> beforeCall_;
  int beforePasses_ = 0;
  std::function<void()> beforeAction_;
};

}  // namespace basket::testing
