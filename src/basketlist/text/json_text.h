#pragma once
// A text as a JSON string.

#include <string>
#include <string_view>

namespace basket::basketlist {

// The UTF-8 text in double quotes, with quotes, backslashes and control
// characters escaped.
[[nodiscard]] std::string JsonString(std::string_view text);

}  // namespace basket::basketlist
