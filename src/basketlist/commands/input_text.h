#pragma once
// The text a subcommand reads: a file named on the command line, or standard
// input for "-".

#include <istream>
#include <string>

namespace basket::basketlist {

inline constexpr std::string_view kStandardInputOperand = "-";

// How the input is named in messages: the operand, or "standard input".
[[nodiscard]] std::string InputLabel(const std::string& operand);

// All bytes of the input. A file that cannot be opened or read throws
// CommandFailure with the system's reason.
[[nodiscard]] std::string ReadInputText(const std::string& operand, std::istream& standardInput);

}  // namespace basket::basketlist
