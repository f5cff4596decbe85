#pragma once
// Between the UTF-8 of text in and out and the code page of the data files.
// Every conversion goes through the program's one code-page table, so a name
// reads the same here as on the program's screen.

#include <optional>
#include <string>
#include <string_view>

#include "base/utf8.h"  // DecodeUtf8, which reads every text that comes in

namespace basket::basketlist {

[[nodiscard]] std::string EncodeUtf8(std::u32string_view text);

// Code-page bytes as the characters the program shows for them.
[[nodiscard]] std::u32string CodePageToUnicode(std::string_view codePage);
[[nodiscard]] std::string CodePageToUtf8(std::string_view codePage);

// The code-page bytes of the text; none when a character has no code.
[[nodiscard]] std::optional<std::string> UnicodeToCodePage(std::u32string_view text);

// Control characters as the code-page glyphs of their codes, as the program
// shows them (ESC as an arrow), so that text from outside never drives a
// terminal; the C1 controls, which the code page lacks, as the replacement
// character.
void ShowControlCharacters(std::u32string& text);

}  // namespace basket::basketlist
