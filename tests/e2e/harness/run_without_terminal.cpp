/*
 * Spawns a program with its streams redirected, collects what it writes until both pipes reach end
 * of file, and only then waits for its status. Both public overloads lead to the same Run and
 * differ just in the environment they pass. Spawn settings are recorded first and carried out in
 * the child, in the order they were added.
 */
#include "run_without_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>

#include "launch_environment.h"

extern char** environ;

namespace basket::e2e {

namespace {

[[noreturn]] void ThrowError(int error, const std::string& what) {
  throw std::system_error(error, std::generic_category(), what);
}

struct Pipe {
  Pipe() {
    std::array<int, 2> ends{};
    // Close-on-exec keeps the pipe's own descriptors out of the program, which gets only the
    // copies made on its standard streams.
    if (pipe2(ends.data(), O_CLOEXEC) != 0) ThrowError(errno, "pipe2");
    readEnd = ends[0];
    writeEnd = ends[1];
  }
  ~Pipe() {
    CloseWriteEnd();
    if (readEnd >= 0) close(readEnd);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  void CloseWriteEnd() {
    if (writeEnd >= 0) close(writeEnd);
    // Marks the end as closed, so that the destructor does not close the same number again after
    // it may have been reused.
    writeEnd = -1;
  }
  int readEnd = -1;
  int writeEnd = -1;
};

class SpawnSettings {
 public:
  SpawnSettings() {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attributes_);
    // A session of its own: no controlling terminal to fall back on either.
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSID);
  }
  ~SpawnSettings() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;

  void Open(int fd, const std::filesystem::path& path, int flags) {
    posix_spawn_file_actions_addopen(&actions_, fd, path.c_str(), flags, 0);
  }
  void Use(int fd, int pipeEnd) { posix_spawn_file_actions_adddup2(&actions_, pipeEnd, fd); }
  void WorkIn(const std::filesystem::path& directory) {
    posix_spawn_file_actions_addchdir_np(&actions_, directory.c_str());
  }
  [[nodiscard]] pid_t Spawn(const std::filesystem::path& program, char* const* argv, char* const* envp) const {
    pid_t pid = 0;
    // posix_spawn returns the error number itself, so errno is not consulted.
    const int error = posix_spawn(&pid, program.c_str(), &actions_, &attributes_, argv, envp);
    if (error != 0) ThrowError(error, "posix_spawn " + program.string());
    return pid;
  }

 private:
  posix_spawn_file_actions_t actions_{};
  posix_spawnattr_t attributes_{};
};

// Reads both pipes to their ends together, so that neither can fill up and
// stall the program while the other is read.
void ReadBoth(int output, int errors, std::string& standardOutput, std::string& standardError) {
  std::array<pollfd, 2> sources{{{output, POLLIN, 0}, {errors, POLLIN, 0}}};
  std::array<std::string*, 2> texts{&standardOutput, &standardError};
  std::array<char, 4096> buffer{};
  while (sources[0].fd >= 0 || sources[1].fd >= 0) {
    if (poll(sources.data(), sources.size(), -1) < 0) {
      if (errno == EINTR) continue;
      ThrowError(errno, "poll");
    }
    for (std::size_t i = 0; i < sources.size(); ++i) {
      // Any event leads to a read, not just POLLIN: a hang-up without data gives a count of 0,
      // which retires that pipe.
      if (sources[i].fd < 0 || sources[i].revents == 0) continue;
      const ssize_t count = read(sources[i].fd, buffer.data(), buffer.size());
      if (count > 0) {
        texts[i]->append(buffer.data(), static_cast<std::size_t>(count));
      } else if (count == 0 || errno != EINTR) {
        sources[i].fd = -1;  // poll passes over a negative descriptor
      }
    }
  }
}

ExitStatus WaitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) ThrowError(errno, "waitpid");
  }
  ExitStatus exit;
  if (WIFEXITED(status)) exit.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) exit.signal = WTERMSIG(status);
  return exit;
}

PlainRun Run(const PlainLaunch& launch, char* const* envp) {
  Pipe output;
  Pipe errors;
  SpawnSettings settings;
  settings.Open(STDIN_FILENO, "/dev/null", O_RDONLY);
  if (launch.standardOutputFile) {
    // Neither O_CREAT nor O_TRUNC is given, so the file must exist already and keeps any old
    // content beyond what is written.
    settings.Open(STDOUT_FILENO, *launch.standardOutputFile, O_WRONLY);
  } else {
    settings.Use(STDOUT_FILENO, output.writeEnd);
  }
  settings.Use(STDERR_FILENO, errors.writeEnd);
  // Added after the opens, so a relative output file is found from the caller's directory and not
  // from the program's.
  if (!launch.workingDirectory.empty()) settings.WorkIn(launch.workingDirectory);

  std::vector<std::string> words{launch.program.string()};
  words.insert(words.end(), launch.arguments.begin(), launch.arguments.end());
  const std::vector<char*> argv = PointersTo(words);

  const pid_t pid = settings.Spawn(launch.program, argv.data(), envp);
  // Reading ends only when no write end is left open, and the parent's own copies would keep it
  // waiting forever. With output going to a file, this closes the last one and that pipe is at its
  // end at once.
  output.CloseWriteEnd();
  errors.CloseWriteEnd();
  PlainRun run;
  // Must come before the wait: a program blocked on a full pipe would never exit.
  ReadBoth(output.readEnd, errors.readEnd, run.standardOutput, run.standardError);
  run.status = WaitFor(pid);
  return run;
}

}  // namespace

PlainRun RunWithoutTerminal(const PlainLaunch& launch) { return Run(launch, environ); }

PlainRun RunWithoutTerminal(const PlainLaunch& launch, std::vector<std::string> environment) {
  // The pointers lead into the strings of the by-value parameter, which live until Run returns.
  const std::vector<char*> envp = PointersTo(environment);
  return Run(launch, envp.data());
}

}  // namespace basket::e2e
