#pragma once
// Menu keys: read without echo, letters folded to upper case, and every key
// that is not offered ignored.

#include <string_view>

#include "base/letter_case.h"
#include "console/console.h"

namespace basket {

// Reads keys until one of the offered characters (given in upper case) comes.
// An extended key arrives as two reads, each judged by itself.
[[nodiscard]] char ReadKeyAmong(Console& console, std::string_view offered);

}  // namespace basket
