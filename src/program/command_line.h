#pragma once
// What the program makes of its arguments and its environment, before it goes
// near the terminal: without arguments, or with --print-command, it runs
// full-screen; --help and --version are answered on standard output, and
// anything else is refused in one line on standard error. So the answers work
// in a pipe or a script, where there is no terminal at all.

#include <cstdio>
#include <optional>
#include <span>

#include "printer/printer_setting.h"

namespace basket {

// The exit code of an argument that is not understood.
inline constexpr int kUsageError = 2;

struct CommandLine {
  // Once the arguments are answered, the exit code: 0 after the help or the
  // version, kUsageError after a refusal, 1 when the answer could not be
  // written (a full disk, a closed pipe). None when the program is to run.
  std::optional<int> exitCode;
  // The printer to run with: --print-command=COMMAND, else the environment's.
  PrinterSetting printer;
};

// `arguments` leaves out the program's own name; `environment` is getenv.
[[nodiscard]] CommandLine ReadCommandLine(std::span<char* const> arguments, const EnvironmentLookUp& environment,
                                          std::FILE* output, std::FILE* errors);

}  // namespace basket
