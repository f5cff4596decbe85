/*
 * Starts a program with its standard output on a pipe, reads the pipe to its end and then collects
 * the exit status.
 */
#include "browser/program_output.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>

extern char** environ;

namespace basket::browser {

ProgramOutput RunProgram(const std::vector<std::string>& argv) {
  std::array<int, 2> out{};
  if (::pipe2(out.data(), O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The pipe's own descriptors close on exec, but a dup2 copy does not inherit that flag, so the
  // child keeps its output.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  std::vector<std::string> words(argv);
  std::vector<char*> pointers;
  // posix_spawn wants pointers to writable characters and a null at the end, hence the copied
  // words.
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  pid_t child = -1;
  const int spawned = ::posix_spawn(&child, pointers[0], &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ProgramOutput result;
  std::array<char, 4096> chunk{};
  // Read before waiting: a child that fills the pipe blocks until someone reads, and would never
  // exit.
  for (;;) {
    const ssize_t got = ::read(out[0], chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    result.out.append(chunk.data(), static_cast<std::size_t>(got));
  }
  ::close(out[0]);
  // Nothing was started, so there is no child to wait for and the status stays -1.
  if (spawned != 0) return result;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace basket::browser
