#pragma once
// A string capability of a terminal type as terminfo has it, whether or not
// the program reads it: for tests about what the program leaves out.

#include <string>

namespace basket::testing {

// Empty where the type or the capability is unknown.
[[nodiscard]] std::string TerminfoString(const std::string& type, const char* capability);

}  // namespace basket::testing
