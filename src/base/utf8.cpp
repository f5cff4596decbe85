#include "base/utf8.h"

namespace basket {

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr char32_t kLastCodePoint = 0x10FFFF;

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

bool IsScalarValue(char32_t c) { return c <= kLastCodePoint && !IsSurrogate(c); }

char ContinuationByte(char32_t c, int shift) { return static_cast<char>(0x80 | ((c >> shift) & 0x3F)); }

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

void AppendUtf8(std::string& out, char32_t character) {
  const char32_t c = IsScalarValue(character) ? character : kReplacementCharacter;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(ContinuationByte(c, 0));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(ContinuationByte(c, 6));
    out.push_back(ContinuationByte(c, 0));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(ContinuationByte(c, 12));
    out.push_back(ContinuationByte(c, 6));
    out.push_back(ContinuationByte(c, 0));
  }
}

std::optional<std::u32string> DecodeUtf8(std::string_view bytes) {
  std::u32string text;
  text.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const Lead lead = LeadOf(static_cast<unsigned char>(bytes[i]));
    if (lead.length == 0 || i + lead.length > bytes.size()) return std::nullopt;
    char32_t c = lead.bits;
    for (std::size_t k = 1; k < lead.length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if (!IsContinuation(next)) return std::nullopt;
      c = (c << 6) | (next & 0x3F);
    }
    if (c < ShortestFormFloor(lead.length) || !IsScalarValue(c)) return std::nullopt;
    text.push_back(c);
    i += lead.length;
  }
  return text;
}

}  // namespace basket
