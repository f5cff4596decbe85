/*
 * Moves bytes between a descriptor and a 64 KiB block behind a standard stream. Output gathers in
 * the block until it is full, flushed or destroyed; input is refilled by one read once the block
 * is used up. The first errno stays in the buffer and ends its reading or writing for good, and
 * StreamFailureReason later puts it into words.
 */
#include "basketlist/commands/descriptor_streams.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace basket::basketlist {

OutputDescriptorBuffer::OutputDescriptorBuffer(int descriptor) : DescriptorBuffer(descriptor) {
  setp(block_.data(), block_.data() + block_.size());
}

// A failure here reaches nobody: flush first to learn of one.
OutputDescriptorBuffer::~OutputDescriptorBuffer() { (void)WriteHeld(); }

OutputDescriptorBuffer::int_type OutputDescriptorBuffer::overflow(int_type c) {
  if (!WriteHeld()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int OutputDescriptorBuffer::sync() { return WriteHeld() ? 0 : -1; }

// Once a write has failed nothing more is written: what follows would be
// out of step with what was lost.
bool OutputDescriptorBuffer::WriteHeld() {
  const char* next = pbase();
  while (Error() == 0 && next < pptr()) {
    // write may take less than asked: after 4096 of 10000 bytes the loop goes on with the other
    // 5904.
    const ssize_t written = ::write(Descriptor(), next, static_cast<std::size_t>(pptr() - next));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A write of 0 bytes sets no errno, so EIO stands for it.
      Fail(written < 0 ? errno : EIO);
      break;
    }
    next += written;
  }
  setp(block_.data(), block_.data() + block_.size());
  return Error() == 0;
}

InputDescriptorBuffer::InputDescriptorBuffer(int descriptor) : DescriptorBuffer(descriptor) {
  setg(block_.data(), block_.data(), block_.data());
}

InputDescriptorBuffer::int_type InputDescriptorBuffer::underflow() {
  if (Error() != 0) return traits_type::eof();
  for (;;) {
    const ssize_t got = ::read(Descriptor(), block_.data(), block_.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail(errno);
    // The end of the input leaves Error() at 0, which tells it from a failed read.
    if (got <= 0) return traits_type::eof();
    setg(block_.data(), block_.data(), block_.data() + got);
    return traits_type::to_int_type(block_.front());
  }
}

std::string StreamFailureReason(const std::ios& stream) {
  const auto* buffer = dynamic_cast<const DescriptorBuffer*>(stream.rdbuf());
  if (buffer == nullptr || buffer->Error() == 0) return {};
  return std::strerror(buffer->Error());
}

}  // namespace basket::basketlist
