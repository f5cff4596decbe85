#pragma once
// Code page 437, the character set of the screen's cells, as a terminal shows it.
// Every one of the 256 codes is a visible glyph: the control codes 0x01-0x1F and
// 0x7F have their pictures (☺ ♥ ► ⌂ ...), and 0x00 and 0xFF show as blanks, so no
// cell can reach the terminal as a control byte. Typed characters come back
// through the same table.

#include <cstdint>
#include <optional>

namespace basket::cp437 {

// The Unicode character that shows the code.
[[nodiscard]] char32_t ToUnicode(std::uint8_t code);

// The code whose glyph is the character; none when the code page lacks it. Each
// code but 0x00 comes back from its own glyph; 0x00 shows as a space, and the
// space is 0x20.
[[nodiscard]] std::optional<std::uint8_t> FromUnicode(char32_t character);

// How a code is shown where the locale is not UTF-8 and the terminal has only
// ASCII and its own line-drawing set. The box-drawing codes (single, double and
// mixed lines alike) name the line piece they are; everything else has a
// readable ASCII stand-in.
enum class LineDrawing : std::uint8_t {
  kNone,
  kHorizontal,   // ─ ═
  kVertical,     // │ ║
  kTopLeft,      // ┌ ╔ ╒ ╓
  kTopRight,     // ┐ ╗ ╕ ╖
  kBottomLeft,   // └ ╚ ╘ ╙
  kBottomRight,  // ┘ ╝ ╛ ╜
  kLeftTee,      // ├ ╠ ╞ ╟  (stands on the left side, points right)
  kRightTee,     // ┤ ╣ ╡ ╢
  kBottomTee,    // ┴ ╩ ╧ ╨
  kTopTee,       // ┬ ╦ ╤ ╥
  kCross,        // ┼ ╬ ╪ ╫
};
[[nodiscard]] LineDrawing LineDrawingOf(std::uint8_t code);

// A printable ASCII character (0x20-0x7E) that reads like the glyph: the code
// itself for ASCII, the base letter for accented letters, '+' '-' '|' for lines.
[[nodiscard]] char AsciiOf(std::uint8_t code);

}  // namespace basket::cp437
