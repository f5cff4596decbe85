#include "support/fake_display.h"

namespace basket::testing {

std::uint8_t FakeDisplay::ReadStatusRegister() {
  // Past the script the display goes in and out of retrace, so every wait ends.
  std::uint8_t status = (unscripted_++ % 2 == 0) ? 0x00 : 0x09;
  if (!statuses.empty()) {
    status = statuses.front();
    statuses.pop_front();
  }
  log += "S" + std::to_string(status) + " ";
  return status;
}

void FakeDisplay::UnmaskInterrupts() {
  if (onUnmask) onUnmask();
  log += "U ";
}

std::uint8_t* FakeDisplay::TextBuffer(std::uint16_t segment) {
  ++textBufferRequests;
  lastSegment = segment;
  return screen_.Bytes();
}

}  // namespace basket::testing
