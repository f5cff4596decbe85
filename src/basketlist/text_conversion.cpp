/*
 * Decodes UTF-8 strictly and converts between code points, UTF-8 and code-page bytes. DecodeUtf8
 * refuses the whole text at the first malformed sequence, and the small functions before it each
 * supply one of its checks: lead byte, continuation byte, shortest form, surrogate range. The
 * conversions go one character at a time through the cp437 mapping or AppendUtf8.
 */
#include "basketlist/text_conversion.h"

#include <cstdint>

#include "base/cp437.h"
#include "base/utf8.h"

namespace basket::basketlist {

namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kReplacementCharacter = 0xFFFD;

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the sequence a lead byte starts and the bits it carries;
// length 0 for a byte that starts none.
struct Lead {
  std::size_t length;
  char32_t bits;
};
Lead LeadOf(unsigned char byte) {
  if (byte < 0x80) return {1, byte};
  if ((byte & 0xE0) == 0xC0) return {2, static_cast<char32_t>(byte & 0x1F)};
  if ((byte & 0xF0) == 0xE0) return {3, static_cast<char32_t>(byte & 0x0F)};
  if ((byte & 0xF8) == 0xF0) return {4, static_cast<char32_t>(byte & 0x07)};
  // Continuation bytes (0x80 to 0xBF) and bytes from 0xF8 up match none of the masks.
  return {0, 0};
}

// The smallest code point that needs a sequence of this length.
char32_t ShortestFormFloor(std::size_t length) {
  switch (length) {
    case 2: return 0x80;
    case 3: return 0x800;
    case 4: return 0x10000;
    default: return 0;
  }
}

}  // namespace

std::optional<std::u32string> DecodeUtf8(std::string_view bytes) {
  std::u32string text;
  text.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const Lead lead = LeadOf(static_cast<unsigned char>(bytes[i]));
    // Tested before the loop reads bytes[i + k], so a sequence cut off by the end of the text is
    // refused, not read past.
    if (lead.length == 0 || i + lead.length > bytes.size()) return std::nullopt;
    char32_t c = lead.bits;
    for (std::size_t k = 1; k < lead.length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if (!IsContinuation(next)) return std::nullopt;
      // Each continuation byte adds six bits: 0xC3 0xA9 starts with 3 and becomes 3 * 64 + 0x29 =
      // 0xE9.
      c = (c << 6) | (next & 0x3F);
    }
    // 0xC0 0x80 gives 0, below the floor of 0x80 for two bytes, and is refused. The upper limit
    // matters for four bytes, which can carry values up to 0x1FFFFF.
    if (c < ShortestFormFloor(lead.length) || IsSurrogate(c) || c > kLastCodePoint) return std::nullopt;
    text.push_back(c);
    i += lead.length;
  }
  return text;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char32_t c : text) AppendUtf8(out, c);
  return out;
}

std::u32string CodePageToUnicode(std::string_view codePage) {
  std::u32string text;
  text.reserve(codePage.size());
  for (const char byte : codePage) text.push_back(cp437::ToUnicode(static_cast<std::uint8_t>(byte)));
  return text;
}

std::string CodePageToUtf8(std::string_view codePage) { return EncodeUtf8(CodePageToUnicode(codePage)); }

std::optional<std::string> UnicodeToCodePage(std::u32string_view text) {
  std::string codePage;
  codePage.reserve(text.size());
  for (const char32_t c : text) {
    const std::optional<std::uint8_t> code = cp437::FromUnicode(c);
    if (!code) return std::nullopt;
    codePage.push_back(static_cast<char>(*code));
  }
  return codePage;
}

void ShowControlCharacters(std::u32string& text) {
  for (char32_t& c : text) {
    if (c < 0x20 || c == 0x7F) {
      c = cp437::ToUnicode(static_cast<std::uint8_t>(c));
    } else if (c >= 0x80 && c <= 0x9F) {
      // The table takes code-page bytes, and these code points are not such bytes: 0x9B there is a
      // cent sign, while U+009B is a control.
      c = kReplacementCharacter;
    }
  }
}

}  // namespace basket::basketlist
