/*
 * Converts between code points, UTF-8 and code-page bytes one character at a time, with the cp437
 * functions as the mapping and AppendUtf8 as the encoder.
 */
#include "basketlist/text/text_conversion.h"

#include <cstdint>

#include "base/control_characters.h"
#include "base/cp437.h"
#include "base/utf8.h"

namespace basket::basketlist {

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

}  // namespace

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  // One byte for each character is the least it can take; the string grows further for characters
  // beyond ASCII.
  out.reserve(text.size());
  for (const char32_t c : text) AppendUtf8(out, c);
  return out;
}

std::u32string CodePageToUnicode(std::string_view codePage) {
  std::u32string text;
  text.reserve(codePage.size());
  // Where char is signed, codes from 0x80 up are negative; the cast brings them back to 128..255
  // for the lookup.
  for (const char byte : codePage) text.push_back(cp437::ToUnicode(static_cast<std::uint8_t>(byte)));
  return text;
}

std::string CodePageToUtf8(std::string_view codePage) { return EncodeUtf8(CodePageToUnicode(codePage)); }

std::optional<std::string> UnicodeToCodePage(std::u32string_view text) {
  std::string codePage;
  codePage.reserve(text.size());
  for (const char32_t c : text) {
    const std::optional<std::uint8_t> code = cp437::FromUnicode(c);
    // One character without a code discards the whole result, so a caller does not get part of a
    // name.
    if (!code) return std::nullopt;
    codePage.push_back(static_cast<char>(*code));
  }
  return codePage;
}

void ShowControlCharacters(std::u32string& text) {
  for (char32_t& c : text) {
    if (!IsControlCodePoint(c)) continue;
    // The C0 controls and DEL are codes of the code page; the C1 ones are not.
    c = c <= 0x7F ? cp437::ToUnicode(static_cast<std::uint8_t>(c)) : kReplacementCharacter;
  }
}

}  // namespace basket::basketlist
