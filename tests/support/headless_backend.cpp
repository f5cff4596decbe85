/*
 * Pushed keys go to the readable queue or, while batches are held, to the newest batch; ReadKey()
 * takes from the queue's front, and each DropTypeAhead() replaces the queue with the oldest batch.
 */
#include "support/headless_backend.h"

namespace basket {

void HeadlessBackend::PushKey(std::uint8_t key) { (held_.empty() ? keys_ : held_.back()).push_back(key); }

void HeadlessBackend::PushKeys(std::string_view keys) {
  for (char c : keys) PushKey(static_cast<std::uint8_t>(c));
}

void HeadlessBackend::PushLine(std::string_view line) {
  PushKeys(line);
  PushKey(key::kEnter);
}

// Counts as two keys in PendingKeys() and takes two reads.
void HeadlessBackend::PushExtended(std::uint8_t scanCode) {
  PushKey(key::kExtended);
  PushKey(scanCode);
}

HeadlessBackend& HeadlessBackend::AfterNextQuestion() {
  // Even a batch left empty uses up one drop.
  held_.emplace_back();
  return *this;
}

std::size_t HeadlessBackend::PendingKeys() const {
  std::size_t pending = keys_.size();
  for (const Keys& batch : held_) pending += batch.size();
  return pending;
}

std::uint8_t HeadlessBackend::ReadKey(const ScreenMemory& screen, const CursorState& cursor) {
  if (atEachWait_) atEachWait_(screen);
  // Recorded before the empty check, so the wait that throws still has its frame.
  frames_.push_back(Frame{screen, cursor});
  if (keys_.empty()) throw KeysExhausted();
  const std::uint8_t key = keys_.front();
  keys_.pop_front();
  return key;
}

void HeadlessBackend::DropTypeAhead(const ScreenMemory& screen, const CursorState& cursor) {
  drops_.push_back(Frame{screen, cursor});
  // Only unread queue keys count as dropped, not held ones.
  droppedKeys_ += keys_.size();
  keys_.clear();
  if (held_.empty()) return;
  keys_ = std::move(held_.front());
  held_.pop_front();
}

void HeadlessBackend::Paint(const ScreenMemory& screen, const CursorState& cursor) {
  if (atEachPaint_) atEachPaint_(screen);
  // A paint after two waits stores 2.
  paints_.push_back(PaintedFrame{Frame{screen, cursor}, frames_.size()});
}

}  // namespace basket
