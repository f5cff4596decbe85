#pragma once
// The console: a current text window on the screen memory, a cursor inside it,
// the current attribute, text output with wrapping and scrolling, and keyboard
// input of keys, lines and numbers. Coordinates given to SetWindow are screen
// coordinates from 1; the cursor counts from the window's top-left corner.

#include <cstdint>
#include <string>
#include <string_view>

#include "console/backend.h"
#include "console/screen_memory.h"
#include "console/screen_rect.h"

namespace basket {

class Console {
 public:
  // A typed line takes at most this many characters, whatever it is read into.
  static constexpr std::size_t kLineCapacity = 126;

  // The current attribute starts as the one found at the cursor (top-left),
  // blink cleared; the text window is the whole screen.
  Console(ScreenMemory& screen, Backend& backend);

  // Window and cursor. Both put the cursor at 1,1; the first ignores a
  // rectangle that is inverted or reaches off the screen.
  void SetWindow(int x1, int y1, int x2, int y2);
  void SetWindow(const ScreenRect& window);
  [[nodiscard]] const ScreenRect& Window() const { return window_; }
  void Clear();
  void GoTo(int x, int y);
  [[nodiscard]] int WhereX() const { return x_; }
  [[nodiscard]] int WhereY() const { return y_; }
  [[nodiscard]] CursorState Cursor() const;

  // Attribute. SetColour(n): n > 15 sets blink; the background is kept.
  [[nodiscard]] std::uint8_t TextAttr() const { return attribute_; }
  void SetTextAttr(std::uint8_t attribute) { attribute_ = attribute; }
  void SetColour(int n);

  // Output at the cursor. CR, LF, BS and BEL act; every other byte is a glyph.
  void Write(std::string_view text);
  void WriteChar(std::uint8_t c);
  void WriteNumber(long value);
  void WriteLine(std::string_view text = {});  // text, then CR LF

  // Input. ReadKey gives one key without echo (an extended key as 0, then its
  // scan code). ReadLine echoes, takes at most 126 characters and keeps the first
  // maximum of them. WaitForLine reads a line and throws it away.
  std::uint8_t ReadKey();
  // Shows the screen and drops every key typed and not yet read: the keys
  // read next are pressed after the user could see what is shown now.
  void DropTypeAhead();
  // Shows the screen as it is now without waiting for a key: what is written
  // before a wait that is not for the user reaches the user all the same.
  void Paint();
  std::string ReadLine(std::size_t maximum = kLineCapacity);
  void WaitForLine();
  // A number read from the keyboard: blanks and empty lines are skipped, the
  // first word must be a number, the rest of its line is dropped. ReadInteger
  // treats a bad word as fatal (run-time error 106); ReadKeyboardNumber erases it,
  // beeps and goes on reading in the same place, so that nothing typed before
  // is lost to a typing slip.
  std::int16_t ReadInteger();
  std::int16_t ReadKeyboardNumber();

  void Beep();

 private:
  enum class NumberWords { kFatalWhenBad, kRefuseWhenBad };
  std::int16_t ReadNumber(NumberWords policy);
  // Reads keys up to Enter, echoing them; the line end is not echoed.
  std::string ReadRawLine();
  void EchoBackspace();
  void Advance();
  void NewLine();
  void ScrollUp();

  ScreenMemory& screen_;
  Backend& backend_;
  ScreenRect window_ = ScreenRect::WholeScreen();
  int x_ = 1;
  int y_ = 1;
  std::uint8_t attribute_;
};

}  // namespace basket
