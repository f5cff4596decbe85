/*
 * Shortens text for messages while it is still in code points, so that the cut cannot split a
 * UTF-8 sequence, and encodes it last.
 */
#include "basketlist/text/quoted_text.h"

#include <optional>

#include "basketlist/text/text_conversion.h"

namespace basket::basketlist {

namespace {

constexpr char32_t kEllipsis = U'\u2026';

}  // namespace

std::string ShownShort(std::u32string text) {
  // A text of 41 characters shows 40 and the ellipsis; one of exactly 40 stays whole.
  if (text.size() > kLongestQuote) {
    text.resize(kLongestQuote);
    text.push_back(kEllipsis);
  }
  ShowControlCharacters(text);
  return EncodeUtf8(text);
}

std::string QuotedShort(std::u32string text, char quote) { return InQuotes(ShownShort(std::move(text)), quote); }

std::string QuotedUtf8(std::string_view bytes) {
  std::optional<std::u32string> text = DecodeUtf8(bytes);
  return text ? QuotedShort(std::move(*text)) : std::string("(not UTF-8)");
}

std::string QuotedCodePage(std::string_view codePage) { return QuotedShort(CodePageToUnicode(codePage)); }

}  // namespace basket::basketlist
