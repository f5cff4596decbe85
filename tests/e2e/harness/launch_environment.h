#pragma once
// The environment the program under test starts with, on whichever terminal
// carries it: the tests' own, less what would tell it of another terminal (its
// size, its description, a terminal multiplexer it is not in) or another locale,
// plus the variables the launch sets.

#include <string>
#include <vector>

#include "pty_session.h"

namespace basket::e2e {

// NAME=VALUE entries.
[[nodiscard]] std::vector<std::string> ProgramEnvironment(const LaunchOptions& options);

// Words as execve takes them: pointers into the strings, ended by a null pointer.
[[nodiscard]] std::vector<char*> PointersTo(std::vector<std::string>& strings);

}  // namespace basket::e2e
