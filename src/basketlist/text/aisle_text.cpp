/*
 * Turns the text of an aisle into a 16-bit number or a reason for refusing it. Blanks come off
 * first, then a fraction of zeros, and what is left goes to the integer parser. Both refusals
 * quote the word as it stood before the fraction was dropped.
 */
#include "basketlist/text/aisle_text.h"

#include <algorithm>
#include <optional>

#include "base/integer_syntax.h"
#include "basketlist/text/blank_text.h"
#include "basketlist/text/quoted_text.h"
#include "basketlist/text/text_conversion.h"

namespace basket::basketlist {

namespace {

bool IsDecimalWhole(std::string_view word) {
  if (!word.empty() && (word.front() == '+' || word.front() == '-')) word.remove_prefix(1);
  // A lone sign leaves nothing behind it and fails, so "-.0" is not cut down to "-".
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "3.0" as "3": a decimal whole part, the mark, and zeros only after it.
std::string_view WithoutZeroFraction(std::string_view word, DecimalMark mark) {
  // With kPointOrComma the last mark of either sort counts: "1,234.0" splits into "1,234" and "0",
  // the comma fails IsDecimalWhole, and the word stays uncut.
  const std::size_t at = word.find_last_of(mark == DecimalMark::kPoint ? "." : ".,");
  if (at == std::string_view::npos) return word;
  const std::string_view whole = word.substr(0, at);
  const std::string_view fraction = word.substr(at + 1);
  const bool zeros = !fraction.empty() && fraction.find_first_not_of('0') == std::string_view::npos;
  return zeros && IsDecimalWhole(whole) ? whole : word;
}

}  // namespace

AisleReading ReadAisle(std::string_view text, DecimalMark mark) {
  const std::string_view word = WithoutBlanksAround(text, kLineBlanks);
  const std::optional<ParsedInteger> number = ParseInteger(WithoutZeroFraction(word, mark));
  if (!number) return {0, "the aisle " + QuotedUtf8(word) + " is not a whole number"};
  if (!number->fitsInSixteenBits) {
    return {0, "the aisle " + ShownShort(CodePageToUnicode(word)) + " is outside -32768..32767"};
  }
  return {number->value, {}};
}

}  // namespace basket::basketlist
