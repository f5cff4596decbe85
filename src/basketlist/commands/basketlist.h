#pragma once
// The whole of basketlist behind one function, so that tests and the
// benchmark run it as the command does, on streams of their own.

#include <string>
#include <vector>

#include "basketlist/commands/subcommands.h"

namespace basket::basketlist {

// Runs the command line (the words after the command's name) and gives the
// exit status. Every failure is said as one line on the error stream.
[[nodiscard]] int RunBasketlist(const std::vector<std::string>& words, Streams& streams);

}  // namespace basket::basketlist
