#pragma once
// A back end without a terminal: keys come from a queue, and every wait for a
// key records what the screen and the cursor showed, so tests can read what the
// user would have seen at each moment.

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "console/screen_memory.h"

namespace basket {

// Thrown when the program waits for a key and the queue is empty: a test that
// supplies too few keys ends instead of hanging.
class KeysExhausted : public std::runtime_error {
 public:
  KeysExhausted() : std::runtime_error("the headless key queue is empty") {}
};

class HeadlessBackend : public Backend {
 public:
  struct Frame {
    ScreenMemory screen;
    CursorState cursor;
  };

  void PushKey(std::uint8_t key) { keys_.push_back(key); }
  // Each byte is one key; "\r" is Enter.
  void PushKeys(std::string_view keys);
  void PushLine(std::string_view line);  // the line, then Enter
  void PushExtended(std::uint8_t scanCode);
  [[nodiscard]] std::size_t PendingKeys() const { return keys_.size(); }
  // Runs at each wait for a key, with what the screen shows, before the key
  // is taken: another program acting while the user looks at the screen.
  void ActAtEachWait(std::function<void(const ScreenMemory&)> action) { atEachWait_ = std::move(action); }

  std::uint8_t ReadKey(const ScreenMemory& screen, const CursorState& cursor) override;
  void Beep() override { ++beeps_; }

  [[nodiscard]] const std::vector<Frame>& Frames() const { return frames_; }
  [[nodiscard]] int Beeps() const { return beeps_; }

 private:
  std::deque<std::uint8_t> keys_;
  std::function<void(const ScreenMemory&)> atEachWait_;
  std::vector<Frame> frames_;
  int beeps_ = 0;
};

}  // namespace basket
