#pragma once
// Texts from files and command lines as messages quote them: in quotes,
// control characters as glyphs, and cut short, so that a field of a hundred
// thousand characters costs a message no more than a few dozen.

#include <cstddef>
#include <string>
#include <string_view>

namespace basket::basketlist {

// The most characters of a text that a message shows.
inline constexpr std::size_t kLongestQuote = 40;

// Built by appending: GCC 12 warns falsely about "\"" + text + "\"" (its
// -Wrestrict false positive in inlined string concatenation).
[[nodiscard]] inline std::string InQuotes(std::string_view text, char quote = '"') {
  std::string quoted(1, quote);
  quoted.append(text);
  quoted.push_back(quote);
  return quoted;
}

// The text in UTF-8, control characters as the code page's glyphs (so none
// reaches the terminal as itself), its first kLongestQuote characters and
// "…" when it is longer.
[[nodiscard]] std::string ShownShort(std::u32string text);

// ShownShort in quotes.
[[nodiscard]] std::string QuotedShort(std::u32string text, char quote = '"');

// Bytes meant as UTF-8, quoted short; "(not UTF-8)" for bytes that are not.
[[nodiscard]] std::string QuotedUtf8(std::string_view bytes);

// Code-page bytes, as the program shows them, quoted short.
[[nodiscard]] std::string QuotedCodePage(std::string_view codePage);

}  // namespace basket::basketlist
