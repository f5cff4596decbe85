#pragma once
// The syntax of a typed or stored integer: an optional sign, then decimal digits
// or "$" and hexadecimal digits. The value keeps its low 16 bits.

#include <cstdint>
#include <optional>
#include <string_view>

namespace basket {

// How far from 0 a value as written is told exactly.
inline constexpr std::int32_t kLargestWrittenValue = 1'000'000;

struct ParsedInteger {
  std::int16_t value = 0;  // the low 16 bits, as a signed number
  // False for a decimal word whose value lies outside -32768..32767. Hexadecimal
  // words are bit patterns and always count as in range.
  bool fitsInSixteenBits = true;
  // The value as written, before any reduction to 16 bits, for the few numbers
  // that are judged as they stand (a data file's item count). Exact up to
  // kLargestWrittenValue either side of 0; a word further out reads as that
  // bound with its sign.
  std::int32_t asWritten = 0;
};

// The whole word must be a number; anything else (empty, a sign alone, a letter
// stuck to the digits) gives no value.
[[nodiscard]] std::optional<ParsedInteger> ParseInteger(std::string_view word);

// Bytes 0x00 to 0x20 separate words, both in typed lines and in data files.
[[nodiscard]] constexpr bool IsWordSeparator(unsigned char c) { return c <= 0x20; }
[[nodiscard]] constexpr bool IsWordSeparator(char c) { return IsWordSeparator(static_cast<unsigned char>(c)); }

}  // namespace basket
