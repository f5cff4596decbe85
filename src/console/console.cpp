/*
 * Writes text into a rectangular window of the screen memory and edits typed lines and numbers
 * there. Text output goes through WriteChar, which fills one cell or moves the cursor; wrapping
 * and scrolling follow from Advance and NewLine. What is written reaches the user when ReadKey,
 * DropTypeAhead or Paint hands the screen to the backend. The cursor is kept relative to the
 * window and inside it, so the drawing code can add the window's corner without checking.
 */
#include "console/console.h"

#include <algorithm>

#include "base/integer_syntax.h"
#include "base/line_end.h"
#include "base/runtime_error.h"

namespace basket {

namespace {
constexpr std::uint8_t kBell = 7;
}  // namespace

Console::Console(ScreenMemory& screen, Backend& backend)
    : screen_(screen),
      backend_(backend),
      attribute_(static_cast<std::uint8_t>(screen.At(1, 1).attribute & ~kBlinkBit)) {}

void Console::SetWindow(int x1, int y1, int x2, int y2) {
  if (const std::optional<ScreenRect> window = ScreenRect::IfFits(x1, y1, x2, y2)) SetWindow(*window);
}

void Console::SetWindow(const ScreenRect& window) {
  window_ = window;
  // A position left from a larger window could lie outside this one.
  x_ = 1;
  y_ = 1;
}

void Console::Clear() {
  for (int row = window_.Y1(); row <= window_.Y2(); ++row) {
    for (int column = window_.X1(); column <= window_.X2(); ++column) {
      screen_.Put(column, row, Cell{' ', attribute_});
    }
  }
  x_ = 1;
  y_ = 1;
}

void Console::GoTo(int x, int y) {
  if (x < 1 || y < 1 || x > window_.Width() || y > window_.Height()) return;
  x_ = x;
  y_ = y;
}

CursorState Console::Cursor() const {
  // Both counts start at 1, hence the minus 1: a window from column 10 with x_ at 3 gives screen
  // column 12.
  return CursorState{window_.X1() + x_ - 1, window_.Y1() + y_ - 1, CursorShapeIsVisible(screen_.CursorShape())};
}

void Console::SetColour(int n) {
  // 20 becomes 4 + 128, blinking red. The 0x70 mask below keeps the background but drops the old
  // blink, so a later 4 stops the blinking.
  if (n > 15) n = (n & 15) + 128;
  attribute_ = static_cast<std::uint8_t>((attribute_ & 0x70) | (n & 0xFF));
}

void Console::ScrollUp() {
  // Goes from the top down, so that each row is read before the copy from below replaces it.
  for (int row = window_.Y1(); row < window_.Y2(); ++row) {
    for (int column = window_.X1(); column <= window_.X2(); ++column) {
      screen_.Put(column, row, screen_.At(column, row + 1));
    }
  }
  for (int column = window_.X1(); column <= window_.X2(); ++column) {
    screen_.Put(column, window_.Y2(), Cell{' ', attribute_});
  }
}

void Console::NewLine() {
  // The column is kept: a line feed alone does not return to the left edge.
  if (y_ < window_.Height()) {
    ++y_;
  } else {
    ScrollUp();
  }
}

// Wraps as soon as the last column is filled, so a character put in the bottom right cell scrolls
// the window at once.
void Console::Advance() {
  if (x_ < window_.Width()) {
    ++x_;
    return;
  }
  x_ = 1;
  NewLine();
}

void Console::WriteChar(std::uint8_t c) {
  switch (c) {
    case kCarriageReturn:
      x_ = 1;
      return;
    case kLineFeed:
      NewLine();
      return;
    case key::kBackspace:
      if (x_ > 1) --x_;
      return;
    case kBell:
      Beep();
      return;
    default:
      screen_.Put(window_.X1() + x_ - 1, window_.Y1() + y_ - 1, Cell{c, attribute_});
      Advance();
  }
}

void Console::Write(std::string_view text) {
  for (char c : text) WriteChar(static_cast<std::uint8_t>(c));
}

void Console::WriteNumber(long value) { Write(std::to_string(value)); }

void Console::WriteLine(std::string_view text) {
  Write(text);
  Write(kLineEnd);
}

void Console::Beep() { backend_.Beep(); }

std::uint8_t Console::ReadKey() { return backend_.ReadKey(screen_, Cursor()); }

void Console::DropTypeAhead() { backend_.DropTypeAhead(screen_, Cursor()); }

void Console::Paint() { backend_.Paint(screen_, Cursor()); }

void Console::EchoBackspace() {
  // Back over the last character, wrapping to the end of the row above when the
  // line had wrapped, and blank it.
  if (x_ > 1) {
    --x_;
  } else if (y_ > 1) {
    --y_;
    x_ = window_.Width();
  }
  screen_.Put(window_.X1() + x_ - 1, window_.Y1() + y_ - 1, Cell{' ', attribute_});
}

std::string Console::ReadRawLine() {
  std::string line;
  for (;;) {
    const std::uint8_t c = ReadKey();
    if (c == key::kExtended) {
      (void)ReadKey();  // the scan code of a key that has no place in a line
      continue;
    }
    if (c == key::kEnter) return line;
    if (c == key::kBackspace) {
      if (!line.empty()) {
        line.pop_back();
        EchoBackspace();
      }
      continue;
    }
    // Control codes are dropped so that each stored character takes one cell, which lets one
    // EchoBackspace undo it. Enter and Backspace are tested earlier and so still work when the
    // line is full.
    if (c < 0x20 || line.size() >= kLineCapacity) continue;
    line.push_back(static_cast<char>(c));
    WriteChar(c);
  }
}

std::string Console::ReadLine(std::size_t maximum) {
  std::string line = ReadRawLine();
  WriteLine();
  // The limit applies only after Enter: with maximum 8, ten typed characters are all echoed and
  // the first eight returned.
  line.resize(std::min(line.size(), maximum));
  return line;
}

void Console::WaitForLine() { (void)ReadLine(); }

std::int16_t Console::ReadInteger() { return ReadNumber(NumberWords::kFatalWhenBad); }

std::int16_t Console::ReadKeyboardNumber() { return ReadNumber(NumberWords::kRefuseWhenBad); }

std::int16_t Console::ReadNumber(NumberWords policy) {
  for (;;) {
    const std::string line = ReadRawLine();
    const auto begin = std::find_if(line.begin(), line.end(),
                                    [](char c) { return !IsWordSeparator(c); });
    if (begin == line.end()) {
      WriteLine();  // an empty line: reading goes on with the next one
      continue;
    }
    const auto end = std::find_if(begin, line.end(),
                                  [](char c) { return IsWordSeparator(c); });
    const std::optional<ParsedInteger> number = ParseInteger(std::string_view(&*begin, static_cast<std::size_t>(end - begin)));
    if (policy == NumberWords::kFatalWhenBad) {
      WriteLine();
      if (!number) throw RuntimeError(kInvalidNumericFormat, "ReadInteger");
      return number->value;
    }
    // No line end has been written yet, so on refusal the cursor still stands just after the typed
    // text, where the erasing below has to start.
    if (number && number->fitsInSixteenBits) {
      WriteLine();
      return number->value;
    }
    // Refused: the typed text is taken off the screen, which puts the cursor
    // back where typing began, and the number is typed again there.
    for (std::size_t i = 0; i < line.size(); ++i) EchoBackspace();
    Beep();
  }
}

}  // namespace basket
