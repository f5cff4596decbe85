#pragma once
// What the program makes of its arguments, before it goes near the terminal:
// with none it runs full-screen; --help and --version are answered on standard
// output, and anything else is refused in one line on standard error. So the
// answers work in a pipe or a script, where there is no terminal at all.

#include <cstdio>
#include <optional>
#include <span>

namespace basket {

// The exit code of an argument that is not understood.
inline constexpr int kUsageError = 2;

// The exit code once the arguments are answered: 0 after the help or the
// version, kUsageError after a refusal, 1 when the answer could not be written
// (a full disk, a closed pipe). None when there are no arguments: the program
// is to run. `arguments` leaves out the program's own name.
[[nodiscard]] std::optional<int> AnswerCommandLine(std::span<char* const> arguments, std::FILE* output,
                                                   std::FILE* errors);

}  // namespace basket
