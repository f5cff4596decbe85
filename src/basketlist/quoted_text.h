#pragma once
// A text in the quotes that messages put around names and words.

#include <string>
#include <string_view>

namespace basket::basketlist {

// Built by appending: GCC 12 warns falsely about "\"" + text + "\"" (its
// -Wrestrict false positive in inlined string concatenation).
[[nodiscard]] inline std::string InQuotes(std::string_view text, char quote = '"') {
  std::string quoted(1, quote);
  quoted.append(text);
  quoted.push_back(quote);
  return quoted;
}

}  // namespace basket::basketlist
