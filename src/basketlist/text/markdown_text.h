#pragma once
// Text in Markdown that shows as the text it is.

#include <string>
#include <string_view>

namespace basket::basketlist {

// The characters that could make part of a name a link, emphasis, code, an
// HTML tag or entity or a table cell take a backslash.
[[nodiscard]] std::string MarkdownEscaped(std::string_view text);

// MarkdownEscaped undone: a backslash before one of those characters is
// dropped; every other backslash stays.
[[nodiscard]] std::u32string MarkdownUnescaped(std::u32string_view text);

}  // namespace basket::basketlist
