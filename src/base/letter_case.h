#pragma once
// Letter case as the program folds it: only the ASCII letters a to z have an
// upper case; every other byte, accented letters of code page 437 included,
// is its own. Menu keys and store file names are compared through it.

#include <cstdint>

namespace basket {

[[nodiscard]] constexpr char UpCase(std::uint8_t c) {
  return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

}  // namespace basket
