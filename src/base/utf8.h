#pragma once
// Unicode characters written as UTF-8, the form the system's file names, a
// terminal's text and other programs' messages take, and read back from it: a
// byte at a time as a terminal sends them, or a whole text at once.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace basket {

// Appends the UTF-8 bytes of the character: one byte for ASCII, up to four for
// the rest. A value that is no Unicode scalar (a surrogate, or beyond
// U+10FFFF) is written as U+FFFD, the replacement character.
void AppendUtf8(std::string& out, char32_t character);

// Reads UTF-8 a byte at a time. Only the shortest form of a Unicode scalar
// value is taken: an overlong form, a surrogate or a value beyond U+10FFFF is
// malformed at the first byte that shows it, as is a byte that starts no
// character or does not continue the one begun. What a caller does with a
// malformed sequence is its own choice.
class Utf8Decoder {
 public:
  enum class Step {
    kMore,       // the byte is part of a character still to come
    kCharacter,  // the byte ends a character: Character()
    kMalformed,  // the byte is not taken; the decoder is at the start again
  };

  Step Take(std::uint8_t byte);
  [[nodiscard]] char32_t Character() const { return character_; }
  // Whether a character has been begun and not ended.
  [[nodiscard]] bool InCharacter() const { return bytesToCome_ > 0; }

 private:
  Step Start(std::uint8_t byte);

  char32_t character_ = 0;
  int bytesToCome_ = 0;
  // The range the next byte of the character must lie in.
  std::uint8_t nextLowest_ = 0x80;
  std::uint8_t nextHighest_ = 0xBF;
};

// The characters of a whole text; none where any of it is malformed or it
// ends inside a character.
[[nodiscard]] std::optional<std::u32string> DecodeUtf8(std::string_view bytes);

}  // namespace basket
