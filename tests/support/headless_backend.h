#pragma once
// A back end without a terminal: keys come from a queue, and every wait for a
// key records what the screen and the cursor showed, so tests can read what the
// user would have seen at each moment; so does every paint that waits for no
// key, apart.
//
// Keys pushed are typed ahead: the program reads them whenever it waits, and a
// question that drops type-ahead drops those still unread. Keys pushed after
// AfterNextQuestion() are typed only once such a question has been drawn: its
// drop lets them in, so a test says which keys come before a question and
// which answer it.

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
// supplies too few keys ends instead of hanging. Keys still held for a
// question that never dropped type-ahead count as none.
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

  void PushKey(std::uint8_t key);
  // Each byte is one key; "\r" is Enter.
  void PushKeys(std::string_view keys);
  void PushLine(std::string_view line);  // the line, then Enter
  void PushExtended(std::uint8_t scanCode);
  // The keys pushed from here on are typed once the next question that drops
  // type-ahead is on the screen; each call waits for one drop more.
  HeadlessBackend& AfterNextQuestion();
  // Keys not yet read, those held for a question included.
  [[nodiscard]] std::size_t PendingKeys() const;
  // Runs at each wait for a key, with what the screen shows, before the key
  // is taken: another program acting while the user looks at the screen.
  void ActAtEachWait(std::function<void(const ScreenMemory&)> action) { atEachWait_ = std::move(action); }
  // Runs at each paint that waits for no key, with what it shows.
  void ActAtEachPaint(std::function<void(const ScreenMemory&)> action) { atEachPaint_ = std::move(action); }

  std::uint8_t ReadKey(const ScreenMemory& screen, const CursorState& cursor) override;
  void DropTypeAhead(const ScreenMemory& screen, const CursorState& cursor) override;
  void Paint(const ScreenMemory& screen, const CursorState& cursor) override;
  void Beep() override { ++beeps_; }

  [[nodiscard]] const std::vector<Frame>& Frames() const { return frames_; }
  // What the screen showed at each drop of type-ahead, and how many keys
  // were dropped in all.
  [[nodiscard]] const std::vector<Frame>& Drops() const { return drops_; }
  [[nodiscard]] std::size_t DroppedKeys() const { return droppedKeys_; }
  // What each paint that waits for no key showed, and how many waits for a
  // key (Frames()) came before it.
  struct PaintedFrame {
    Frame frame;
    std::size_t afterWaits;
  };
  [[nodiscard]] const std::vector<PaintedFrame>& Paints() const { return paints_; }
  [[nodiscard]] int Beeps() const { return beeps_; }

 private:
  using Keys = std::deque<std::uint8_t>;

  Keys keys_;
  // Keys typed after the next drops, one batch for each.
  std::deque<Keys> held_;
  std::function<void(const ScreenMemory&)> atEachWait_;
  std::function<void(const ScreenMemory&)> atEachPaint_;
  std::vector<Frame> frames_;
  std::vector<PaintedFrame> paints_;
  std::vector<Frame> drops_;
  std::size_t droppedKeys_ = 0;
  int beeps_ = 0;
};

}  // namespace basket
