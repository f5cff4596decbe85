#pragma once
// The syntax of a typed or stored integer: an optional sign, then decimal digits
// or "$" and hexadecimal digits. The value keeps its low 16 bits.

#include <cstdint>
#include <optional>
#include <string_view>

namespace basket {

struct ParsedInteger {
  std::int16_t value = 0;  // the low 16 bits, as a signed number
  // False for a decimal word whose value lies outside -32768..32767. Hexadecimal
  // words are bit patterns and always count as in range.
  bool fitsInSixteenBits = true;
};

// The whole word must be a number; anything else (empty, a sign alone, a letter
// stuck to the digits) gives no value.
[[nodiscard]] std::optional<ParsedInteger> ParseInteger(std::string_view word);

// Bytes 0x00 to 0x20 separate words, both in typed lines and in data files.
[[nodiscard]] constexpr bool IsWordSeparator(unsigned char c) { return c <= 0x20; }
[[nodiscard]] constexpr bool IsWordSeparator(char c) { return IsWordSeparator(static_cast<unsigned char>(c)); }

}  // namespace basket
