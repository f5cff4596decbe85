#pragma once
// Which characters are controls, that would move a cursor, ring a bell or
// start an escape sequence if they reached a terminal as themselves. What
// takes their place is the caller's to say; which they are depends only on
// what the text is made of.

#include <cstdint>

namespace basket {

// A byte of code-page text, or of ASCII: 0x00 to 0x1F and 0x7F. From 0x80 up
// the code page has letters, signs and lines, and in UTF-8 such a byte is a
// part of a character, so none of them is a control by itself.
[[nodiscard]] constexpr bool IsControlByte(std::uint8_t byte) { return byte < 0x20 || byte == 0x7F; }

// A Unicode character: the same, and the C1 controls U+0080 to U+009F, which
// a terminal may take as the escape sequences they stand for.
[[nodiscard]] constexpr bool IsControlCodePoint(char32_t character) {
  return character < 0x20 || character == 0x7F || (character >= 0x80 && character <= 0x9F);
}

}  // namespace basket
