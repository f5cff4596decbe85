#include "base/utf8.h"

namespace basket {

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

bool IsScalarValue(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

char ContinuationByte(char32_t c, int shift) { return static_cast<char>(0x80 | ((c >> shift) & 0x3F)); }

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

}  // namespace basket
