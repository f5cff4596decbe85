#pragma once
// A helper program run to its end, its standard output kept.

#include <string>
#include <vector>

namespace basket::browser {

struct ProgramOutput {
  int status = -1;  // the exit status; -1 when it did not exit by itself
  std::string out;
};

// Runs argv[0] (a path) with the arguments, no shell between; its standard
// error is the test's.
[[nodiscard]] ProgramOutput RunProgram(const std::vector<std::string>& argv);

}  // namespace basket::browser
