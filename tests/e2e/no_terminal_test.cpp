// Started without a terminal, the program says so on standard error and exits 1,
// writing nothing to standard output: no escape sequences land in a file or pipe.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "program_under_test.h"
#include "scratch_directory.h"

extern char** environ;

namespace basket::e2e {
namespace {

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t count; (count = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(count));
  return text;
}

TEST(NoTerminal, ProgramRefusesAndSaysWhy) {
  ScratchDirectory directory;
  int output[2];
  int errors[2];
  ASSERT_EQ(pipe(output), 0);
  ASSERT_EQ(pipe(errors), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errors[1], 2);
  posix_spawn_file_actions_addclose(&actions, output[0]);
  posix_spawn_file_actions_addclose(&actions, errors[0]);
  posix_spawn_file_actions_addchdir_np(&actions, directory.Path().c_str());
  const std::string program = ProgramIn(directory.Path()).program.string();
  std::string argument0 = program;
  char* const argv[] = {argument0.data(), nullptr};
  // Its own session: no controlling terminal to fall back on either.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(output[1]);
  close(errors[1]);

  const std::string standardOutput = ReadAll(output[0]);
  const std::string standardError = ReadAll(errors[0]);
  close(output[0]);
  close(errors[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);

  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(standardOutput, "");
  EXPECT_NE(standardError, "");
  EXPECT_EQ(standardError.find('\x1b'), std::string::npos) << "escape sequences on standard error";
}

}  // namespace
}  // namespace basket::e2e
