#pragma once
// The line end of everything the program writes, on the screen, in data files
// and to the printer: CR LF.

#include <string_view>

namespace basket {

inline constexpr char kCarriageReturn = '\r';
inline constexpr char kLineFeed = '\n';
inline constexpr std::string_view kLineEnd = "\r\n";

}  // namespace basket
