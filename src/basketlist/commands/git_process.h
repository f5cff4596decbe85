#pragma once
// git run as a child process, for the commands that work on the user's
// clone. Its words go to it as they are, never through a shell; its
// standard input is /dev/null, so that it asks nothing; every signal is at
// its default. Its environment is a short one of its own: PATH, what tells
// git where the user's own configuration is (HOME, XDG_CONFIG_HOME,
// GIT_CONFIG_GLOBAL, GIT_CONFIG_SYSTEM, GIT_CONFIG_NOSYSTEM) and how far up
// it may look for the clone (GIT_CEILING_DIRECTORIES,
// GIT_DISCOVERY_ACROSS_FILESYSTEM), and LC_ALL=C, so that what it prints
// reads the same everywhere. What would point git at another repository
// (GIT_DIR, GIT_WORK_TREE) or add configuration for one run
// (GIT_CONFIG_PARAMETERS, as "git -c" sets it) is left out: the clone is the
// one the current folder is in, and its configuration what the clone keeps.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace basket::basketlist {

// The most of each of git's two output streams that is kept.
inline constexpr std::size_t kLargestGitOutput = std::size_t{1} << 20;

struct GitRun {
  int status = 0;  // its exit status, or 128 + the signal that ended it
  std::string output;
  std::string errors;
};

// Runs git with the words (the words after "git") in the current folder, to
// its end. Throws CommandFailure when git cannot be started.
[[nodiscard]] GitRun RunGit(const std::vector<std::string>& words);

// The first line git wrote to standard error that says something, its
// control characters as blanks, for a message.
[[nodiscard]] std::string GitSaid(const GitRun& run);

}  // namespace basket::basketlist
