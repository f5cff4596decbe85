/*
 * Reads a word in one pass with two running totals: one wraps at 16 bits and becomes the value,
 * the other stops at a bound and serves the range check and the value as written.
 */
#include "base/integer_syntax.h"

#include <algorithm>

namespace basket {

namespace {

int DigitValue(char c, int radix) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  // With radix 10 the letters' values, 10 to 15, fail this test and become -1.
  return value < radix ? value : -1;
}

}  // namespace

std::optional<ParsedInteger> ParseInteger(std::string_view word) {
  bool negative = false;
  if (!word.empty() && (word.front() == '+' || word.front() == '-')) {
    negative = word.front() == '-';
    word.remove_prefix(1);
  }
  int radix = 10;
  if (!word.empty() && word.front() == '$') {
    radix = 16;
    word.remove_prefix(1);
  }
  if (word.empty()) return std::nullopt;

  // The low 16 bits are kept exactly whatever the length; the magnitude is
  // held at the largest written value once it passes it.
  std::uint32_t low = 0;
  std::uint32_t magnitude = 0;
  constexpr auto kMagnitudeBound = static_cast<std::uint32_t>(kLargestWrittenValue);
  for (char c : word) {
    const int digit = DigitValue(c, radix);
    if (digit < 0) return std::nullopt;
    low = (low * static_cast<std::uint32_t>(radix) + static_cast<std::uint32_t>(digit)) & 0xFFFFu;
    // The total never exceeds 1,000,000 before this step, so the product is at most 16,000,015 and
    // cannot overflow 32 bits.
    magnitude = std::min(kMagnitudeBound,
                         magnitude * static_cast<std::uint32_t>(radix) + static_cast<std::uint32_t>(digit));
  }
  // Negation modulo 65536: 1 becomes 0xFFFF, which reads as -1, and 0 is masked back to 0.
  if (negative) low = (0x10000u - low) & 0xFFFFu;

  ParsedInteger parsed;
  parsed.value = static_cast<std::int16_t>(static_cast<std::uint16_t>(low));
  // -32768 fits and 32768 does not. Both limits lie below the bound, so a magnitude that was held
  // there still fails the check.
  const std::uint32_t limit = negative ? 32768u : 32767u;
  parsed.fitsInSixteenBits = radix == 16 || magnitude <= limit;
  parsed.asWritten = negative ? -static_cast<std::int32_t>(magnitude) : static_cast<std::int32_t>(magnitude);
  return parsed;
}

}  // namespace basket
