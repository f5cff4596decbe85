#pragma once
// Letter case as the program folds it: only the ASCII letters a to z have an
// upper case; every other byte, accented letters of code page 437 included,
// is its own. Menu keys and store file names are compared through it.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace basket {

[[nodiscard]] constexpr char UpCase(std::uint8_t c) {
  return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

// Whether two texts are the same once folded with UpCase.
[[nodiscard]] constexpr bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpCase(static_cast<std::uint8_t>(a[i])) != UpCase(static_cast<std::uint8_t>(b[i]))) return false;
  }
  return true;
}

}  // namespace basket
