/*
 * Decodes the whole text first and then converts it character by character, so the width counts
 * screen cells, not UTF-8 bytes.
 */
#include "screens/outside_text.h"

#include <cstdint>
#include <optional>

#include "base/control_characters.h"
#include "base/cp437.h"
#include "base/utf8.h"

namespace basket {

namespace {

constexpr char kNoSuchCode = '?';

char CodeOf(char32_t c) {
  // Tested before the table lookup, so a tab or line feed becomes a blank whatever the table
  // holds.
  if (IsControlCodePoint(c)) return ' ';
  const std::optional<std::uint8_t> code = cp437::FromUnicode(c);
  return code ? static_cast<char>(*code) : kNoSuchCode;
}

}  // namespace

std::string CodePageText(std::string_view utf8, std::size_t width) {
  std::u32string characters;
  if (const std::optional<std::u32string> decoded = DecodeUtf8(utf8)) {
    characters = *decoded;
  } else {
    for (const char byte : utf8) {
      const auto code = static_cast<unsigned char>(byte);
      // Code page 437 has no U+FFFD, so CodeOf turns it into '?'.
      characters.push_back(code < 0x80 ? code : U'\uFFFD');
    }
  }
  std::string text;
  for (const char32_t c : characters) {
    if (text.size() == width) break;
    text.push_back(CodeOf(c));
  }
  return text;
}

}  // namespace basket
