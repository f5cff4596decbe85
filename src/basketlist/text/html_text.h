#pragma once
// Text in an HTML page that shows as the text it is.

#include <string>
#include <string_view>

namespace basket::basketlist {

// The UTF-8 text with "&", "<", ">", '"' and "'" as character references, so
// that it reads as text between tags and inside a quoted attribute value
// alike; every other character stays itself.
[[nodiscard]] std::string HtmlEscaped(std::string_view text);

}  // namespace basket::basketlist
