#pragma once
// What the console needs of a display and keyboard: show the finished screen and
// wait for one key, or drop the keys typed ahead, or show it while the program
// is busy without the user. Keys come in the PC form: a
// character byte (code page 437), or 0 followed on the next read by the key's
// scan code.

#include <cstdint>

#include "console/screen_memory.h"

namespace basket {

struct CursorState {
  int column = 1;  // screen coordinates, from 1
  int row = 1;
  bool visible = true;
  friend bool operator==(const CursorState&, const CursorState&) = default;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Shows the screen and the cursor as they are now, then blocks until a key
  // arrives. This wait, the drop and the paint below are the only moments
  // anything reaches the user's display, so the user never sees a half-drawn
  // screen.
  virtual std::uint8_t ReadKey(const ScreenMemory& screen, const CursorState& cursor) = 0;

  // Shows the screen and the cursor as ReadKey does, and returns at once,
  // taking no key: for a finished screen that stays while the program waits
  // for something other than the user (another program's lock).
  virtual void Paint(const ScreenMemory& screen, const CursorState& cursor) = 0;

  // Shows the screen and the cursor as ReadKey does, then drops, in one step,
  // every key received and not yet taken (the second half of an extended key
  // among them), so that the next ReadKey gives only a key pressed once this
  // screen was on its way to the user. A question that could lose work is
  // answered this way: nothing typed before it appeared answers it.
  virtual void DropTypeAhead(const ScreenMemory& screen, const CursorState& cursor) = 0;

  virtual void Beep() = 0;
};

// PC scan codes of the extended keys (the byte that follows a 0).
namespace scan {
inline constexpr std::uint8_t kF1 = 0x3B;  // F1..F10 are 0x3B..0x44
inline constexpr std::uint8_t kF10 = 0x44;
inline constexpr std::uint8_t kHome = 0x47;
inline constexpr std::uint8_t kUp = 0x48;
inline constexpr std::uint8_t kPageUp = 0x49;
inline constexpr std::uint8_t kLeft = 0x4B;
inline constexpr std::uint8_t kRight = 0x4D;
inline constexpr std::uint8_t kEnd = 0x4F;
inline constexpr std::uint8_t kDown = 0x50;
inline constexpr std::uint8_t kPageDown = 0x51;
inline constexpr std::uint8_t kInsert = 0x52;
inline constexpr std::uint8_t kDelete = 0x53;
}  // namespace scan

// Character codes of the keys the console reads specially.
namespace key {
inline constexpr std::uint8_t kExtended = 0;
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kEscape = 27;
}  // namespace key

}  // namespace basket
