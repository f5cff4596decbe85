#pragma once
// Menu keys: read without echo, letters folded to upper case, and every key
// that is not offered ignored.

#include <functional>
#include <string_view>

#include "base/letter_case.h"
#include "console/console.h"

namespace basket {

// Reads keys until one of the offered characters (given in upper case) comes.
// An extended key (a 0 and its scan code) is one key that is not offered,
// whatever character its scan code happens to be: PgDn (0x51) is no 'Q'.
// After each key that is not offered, whenIgnored runs, if given.
[[nodiscard]] char ReadKeyAmong(Console& console, std::string_view offered,
                                const std::function<void()>& whenIgnored = {});

}  // namespace basket
