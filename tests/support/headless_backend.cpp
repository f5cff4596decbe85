/*
 * Queues scripted keys as bytes and hands out one per wait, recording a frame each time.
 */
#include "support/headless_backend.h"

namespace basket {

void HeadlessBackend::PushKeys(std::string_view keys) {
  for (char c : keys) PushKey(static_cast<std::uint8_t>(c));
}

void HeadlessBackend::PushLine(std::string_view line) {
  PushKeys(line);
  PushKey(key::kEnter);
}

void HeadlessBackend::PushExtended(std::uint8_t scanCode) {
  PushKey(key::kExtended);
  PushKey(scanCode);
}

std::uint8_t HeadlessBackend::ReadKey(const ScreenMemory& screen, const CursorState& cursor) {
  if (atEachWait_) atEachWait_(screen);
  // Recorded before the queue is checked, so the wait that throws KeysExhausted still leaves its
  // frame.
  frames_.push_back(Frame{screen, cursor});
  if (keys_.empty()) throw KeysExhausted();
  const std::uint8_t key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace basket
