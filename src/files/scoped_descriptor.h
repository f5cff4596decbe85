#pragma once
// An open file descriptor that is closed on every way out of a scope, so no
// failure path leaks one. A close whose result matters goes through Close().

#include "files/file_system.h"

namespace basket {

class ScopedDescriptor {
 public:
  ScopedDescriptor(FileSystem& files, int fd) : files_(&files), fd_(fd) {}
  ScopedDescriptor(ScopedDescriptor&& other) noexcept : files_(other.files_), fd_(other.fd_) { other.fd_ = -1; }
  ~ScopedDescriptor() {
    if (IsOpen()) (void)files_->Close(fd_);
  }
  ScopedDescriptor(const ScopedDescriptor&) = delete;
  ScopedDescriptor& operator=(const ScopedDescriptor&) = delete;
  ScopedDescriptor& operator=(ScopedDescriptor&& other) noexcept {
    if (this != &other) {
      Adopt(other.fd_);
      files_ = other.files_;
      other.fd_ = -1;
    }
    return *this;
  }

  [[nodiscard]] bool IsOpen() const { return fd_ >= 0; }
  [[nodiscard]] int Get() const { return fd_; }

  // Takes over another descriptor, closing the one held before.
  void Adopt(int fd) {
    if (IsOpen()) (void)files_->Close(fd_);
    fd_ = fd;
  }

  // Closes now and gives the result of the close; the descriptor is gone
  // either way, as POSIX has it.
  int Close() {
    const int result = files_->Close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  FileSystem* files_;
  int fd_;
};

}  // namespace basket
