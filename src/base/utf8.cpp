/*
 * Writes characters as UTF-8 and reads them back with a small state machine. Its state is the
 * number of bytes to come, the bits gathered so far and the range the next byte must lie in. Start
 * sets this up from a first byte, Take checks and adds each later one, and DecodeUtf8 runs a whole
 * text through them, giving up at the first malformed byte.
 */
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
    // The top 4 bits go here and 6 into each byte after it: U+20AC becomes E2 82 AC.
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

Utf8Decoder::Step Utf8Decoder::Take(std::uint8_t byte) {
  if (bytesToCome_ == 0) return Start(byte);
  if (byte < nextLowest_ || byte > nextHighest_) {
    // The next Take starts afresh. A caller that wants the offending byte read as a first byte has
    // to pass it in again.
    bytesToCome_ = 0;
    return Step::kMalformed;
  }
  // For E2 82 AC the value grows from 0x2 to 0x82 to 0x20AC.
  character_ = (character_ << 6) | (byte & 0x3Fu);
  // Only the second byte of a character can have a narrowed range; later ones get the full range
  // back.
  nextLowest_ = 0x80;
  nextHighest_ = 0xBF;
  return --bytesToCome_ > 0 ? Step::kMore : Step::kCharacter;
}

Utf8Decoder::Step Utf8Decoder::Start(std::uint8_t byte) {
  nextLowest_ = 0x80;
  nextHighest_ = 0xBF;
  if (byte < 0x80) {
    character_ = byte;
    return Step::kCharacter;
  }
  // 0xC0 and 0xC1 could only begin overlong forms of ASCII, so two-byte characters start at 0xC2.
  if (byte >= 0xC2 && byte <= 0xDF) {
    bytesToCome_ = 1;
    character_ = byte & 0x1Fu;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    bytesToCome_ = 2;
    character_ = byte & 0x0Fu;
    if (byte == 0xE0) nextLowest_ = 0xA0;   // shorter forms are overlong
    if (byte == 0xED) nextHighest_ = 0x9F;  // beyond are the surrogates
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    bytesToCome_ = 3;
    character_ = byte & 0x07u;
    if (byte == 0xF0) nextLowest_ = 0x90;   // overlong
    if (byte == 0xF4) nextHighest_ = 0x8F;  // beyond U+10FFFF
  } else {
    return Step::kMalformed;  // a stray continuation byte, or one UTF-8 never uses
  }
  return Step::kMore;
}

std::optional<std::u32string> DecodeUtf8(std::string_view bytes) {
  std::u32string text;
  // Each character takes at least one byte, so this room is enough for the whole text.
  text.reserve(bytes.size());
  Utf8Decoder decoder;
  for (const char byte : bytes) {
    switch (decoder.Take(static_cast<std::uint8_t>(byte))) {
      case Utf8Decoder::Step::kCharacter:
        text.push_back(decoder.Character());
        break;
      case Utf8Decoder::Step::kMalformed:
        return std::nullopt;
      case Utf8Decoder::Step::kMore:
        break;
    }
  }
  if (decoder.InCharacter()) return std::nullopt;
  return text;
}

}  // namespace basket
