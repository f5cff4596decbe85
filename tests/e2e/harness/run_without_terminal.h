#pragma once
// The program run as a script or a pipe runs it: no terminal anywhere (a session
// of its own, standard input from /dev/null), with its standard output and
// standard error caught whole, or its standard output sent to a file of the
// test's choosing.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "pty_session.h"

namespace basket::e2e {

struct PlainLaunch {
  std::filesystem::path program;
  std::vector<std::string> arguments;
  std::filesystem::path workingDirectory;
  // Where standard output goes instead of being caught (say /dev/full).
  std::optional<std::filesystem::path> standardOutputFile;
};

struct PlainRun {
  ExitStatus status;
  std::string standardOutput;
  std::string standardError;
};

// Runs the program to its end, in the tests' own environment or in exactly the
// one given (NAME=VALUE entries). Throws std::system_error when it cannot be started.
[[nodiscard]] PlainRun RunWithoutTerminal(const PlainLaunch& launch);
[[nodiscard]] PlainRun RunWithoutTerminal(const PlainLaunch& launch, std::vector<std::string> environment);

}  // namespace basket::e2e
