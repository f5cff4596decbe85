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

// Reads keys until one of the offered characters (given in upper case) comes.
// An extended key arrives as two reads, each judged by itself.
[[nodiscard]] char ReadKeyAmong(Console& console, std::string_view offered);

}  // namespace basket
