#pragma once
// Unicode characters written as UTF-8, the form the system's file names take.

#include <string>

namespace basket {

// Appends the UTF-8 bytes of the character: one byte for ASCII, up to four for
// the rest. A value that is no Unicode scalar (a surrogate, or beyond
// U+10FFFF) is written as U+FFFD, the replacement character.
void AppendUtf8(std::string& out, char32_t character);

}  // namespace basket
