#pragma once
// What --help and --version print.

#include <string>

namespace basket::basketlist {

[[nodiscard]] std::string HelpText();

// "basketlist 2.0"
[[nodiscard]] std::string VersionText();

}  // namespace basket::basketlist
