#pragma once
// Unicode characters written as UTF-8 and read back from it, the form the
// system's file names, a terminal's text and other programs' messages take.

#include <optional>
#include <string>
#include <string_view>

namespace basket {

// Appends the UTF-8 bytes of the character: one byte for ASCII, up to four for
// the rest. A value that is no Unicode scalar (a surrogate, or beyond
// U+10FFFF) is written as U+FFFD, the replacement character.
void AppendUtf8(std::string& out, char32_t character);

// The code points of UTF-8 text; none when the bytes are not well-formed UTF-8
// (a stray continuation byte, an overlong form, a surrogate, beyond U+10FFFF).
[[nodiscard]] std::optional<std::u32string> DecodeUtf8(std::string_view bytes);

}  // namespace basket
