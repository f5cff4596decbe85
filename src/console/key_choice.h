#pragma once
// Menu keys: read without echo, letters folded to upper case, and every key
// that is not offered ignored.

#include <cstdint>
#include <string_view>

#include "console/console.h"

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

// Reads keys until one of the offered characters (given in upper case) comes.
// An extended key arrives as two reads, each judged by itself.
[[nodiscard]] char ReadKeyAmong(Console& console, std::string_view offered);

}  // namespace basket
