/*
 * Escapes Markdown markup with backslashes and undoes it, both by the one set in IsMarkup.
 */
#include "basketlist/text/markdown_text.h"

namespace basket::basketlist {

namespace {

constexpr std::string_view kMarkup = "\\`*_[]<>|~&";
constexpr char kBackslash = '\\';

// The bound comes first because the cast could turn a wider character into markup: U+012A would
// become 0x2A, "*".
bool IsMarkup(char32_t c) { return c < 0x80 && kMarkup.find(static_cast<char>(c)) != std::string_view::npos; }

}  // namespace

std::string MarkdownEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (IsMarkup(static_cast<unsigned char>(c))) out.push_back(kBackslash);
    out.push_back(c);
  }
  return out;
}

std::u32string MarkdownUnescaped(std::u32string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The character after the dropped backslash is copied without being tested as an escape
    // itself: two backslashes and "*" give one backslash and "*".
    if (text[i] == kBackslash && i + 1 < text.size() && IsMarkup(text[i + 1])) ++i;
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace basket::basketlist
