#pragma once
// How the tests and the benchmark start the program: the binary of this build, in a
// working directory of the caller's choosing, on an 80 x 25 UTF-8 xterm.

#include <filesystem>

#include "pty_session.h"

namespace basket::e2e {

[[nodiscard]] inline LaunchOptions ProgramIn(const std::filesystem::path& directory,
                                             const std::filesystem::path& program = BASKET_PROGRAM_PATH) {
  LaunchOptions options;
  options.program = program;
  options.workingDirectory = directory;
  return options;
}

}  // namespace basket::e2e
