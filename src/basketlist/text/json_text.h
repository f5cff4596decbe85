#pragma once
// A text as a JSON string.

#include <string>
#include <string_view>

namespace basket::basketlist {

// The UTF-8 text in double quotes, with quotes, backslashes and the codes
// U+0000 to U+001F escaped, as JSON requires; DEL and the C1 controls need no
// escape in JSON, and the listings show every control as a glyph before.
[[nodiscard]] std::string JsonString(std::string_view text);

}  // namespace basket::basketlist
