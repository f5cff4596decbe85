#pragma once
// Stream buffers on the standard file descriptors that keep the system's
// reason when a read or a write fails, so that a message can give it
// ("No space left on device") where a standard stream only knows that it
// failed.

#include <array>
#include <istream>
#include <streambuf>
#include <string>

namespace basket::basketlist {

class DescriptorBuffer : public std::streambuf {
 public:
  // The errno of the first read or write that failed; 0 while none has.
  [[nodiscard]] int Error() const { return error_; }

 protected:
  explicit DescriptorBuffer(int descriptor) : descriptor_(descriptor) {}

  [[nodiscard]] int Descriptor() const { return descriptor_; }
  void Fail(int error) {
    if (error_ == 0) error_ = error;
  }

 private:
  int descriptor_;
  int error_ = 0;
};

// Writes to the descriptor in blocks; sync (a flush) writes what is held.
class OutputDescriptorBuffer : public DescriptorBuffer {
 public:
  explicit OutputDescriptorBuffer(int descriptor);
  ~OutputDescriptorBuffer() override;
  OutputDescriptorBuffer(const OutputDescriptorBuffer&) = delete;
  OutputDescriptorBuffer& operator=(const OutputDescriptorBuffer&) = delete;

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool WriteHeld();

  std::array<char, 65536> block_{};
};

class InputDescriptorBuffer : public DescriptorBuffer {
 public:
  explicit InputDescriptorBuffer(int descriptor);

 protected:
  int_type underflow() override;

 private:
  std::array<char, 65536> block_{};
};

// The system's words for why the stream failed, where its buffer kept them;
// empty otherwise.
[[nodiscard]] std::string StreamFailureReason(const std::ios& stream);

}  // namespace basket::basketlist
