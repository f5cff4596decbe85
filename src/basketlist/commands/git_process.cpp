/*
 * Starts one child with its two output streams on pipes, gathers both and turns the way it ended
 * into one number. RunGit makes the pipes, SpawnSettings ties them to the child, ReadBoth drains
 * them and WaitFor collects the process, in that order. A status other than 0 is handed back in
 * GitRun, and GitSaid makes a one-line reason of it; a pipe, spawn or poll that fails throws
 * CommandFailure instead.
 */
#include "basketlist/commands/git_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/control_characters.h"
#include "basketlist/text/command_failure.h"

namespace basket::basketlist {

namespace {

constexpr const char* kPassedOn[] = {"PATH",
                                     "HOME",
                                     "XDG_CONFIG_HOME",
                                     "GIT_CONFIG_GLOBAL",
                                     "GIT_CONFIG_SYSTEM",
                                     "GIT_CONFIG_NOSYSTEM",
                                     "GIT_CEILING_DIRECTORIES",
                                     "GIT_DISCOVERY_ACROSS_FILESYSTEM"};

std::vector<std::string> GitEnvironment() {
  std::vector<std::string> entries{"LC_ALL=C"};
  for (const char* name : kPassedOn) {
    // An unset variable is left out, while one set to nothing is passed on as empty, since getenv
    // gives null only for the first.
    if (const char* value = std::getenv(name)) entries.push_back(std::string(name) + "=" + value);
  }
  return entries;
}

// Takes the error as an argument because posix_spawnp returns its error, where pipe2 leaves it in
// errno.
[[noreturn]] void FailToStart(int error) {
  throw CommandFailure("git", std::string("cannot be run: ") + std::strerror(error));
}

class OutputPipe {
 public:
  OutputPipe() {
    std::array<int, 2> ends{};
    // With O_CLOEXEC the pipes' own descriptors close when git starts; it keeps only what adddup2
    // puts at its standard output and error.
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) FailToStart(errno);
    read_ = ends[0];
    write_ = ends[1];
  }
  ~OutputPipe() {
    CloseWriteEnd();
    if (read_ >= 0) ::close(read_);
  }
  OutputPipe(const OutputPipe&) = delete;
  OutputPipe& operator=(const OutputPipe&) = delete;

  [[nodiscard]] int ReadEnd() const { return read_; }
  [[nodiscard]] int WriteEnd() const { return write_; }
  void CloseWriteEnd() {
    if (write_ >= 0) ::close(write_);
    // The -1 keeps the destructor from closing the number again, which may belong to another file
    // by then.
    write_ = -1;
  }

 private:
  int read_ = -1;
  int write_ = -1;
};

class SpawnSettings {
 public:
  SpawnSettings(const OutputPipe& output, const OutputPipe& errors) {
    ::posix_spawn_file_actions_init(&actions_);
    ::posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions_, output.WriteEnd(), STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions_, errors.WriteEnd(), STDERR_FILENO);
    ::posix_spawnattr_init(&attributes_);
    // What basketlist ignores (SIGXFSZ) is no business of git's.
    sigset_t every{};
    sigfillset(&every);
    sigset_t none{};
    // A mask of blocked signals outlives exec, so an empty one is set: git would otherwise start
    // with whatever this process blocks.
    sigemptyset(&none);
    ::posix_spawnattr_setsigdefault(&attributes_, &every);
    ::posix_spawnattr_setsigmask(&attributes_, &none);
    ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  ~SpawnSettings() {
    ::posix_spawn_file_actions_destroy(&actions_);
    ::posix_spawnattr_destroy(&attributes_);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;

  // Both lists are taken by value because posix_spawnp wants pointers to writable characters; the
  // copies live until the call is over.
  [[nodiscard]] pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> environment) const {
    std::vector<char*> args = Pointers(argv);
    std::vector<char*> envp = Pointers(environment);
    pid_t pid = 0;
    const int error = ::posix_spawnp(&pid, "git", &actions_, &attributes_, args.data(), envp.data());
    if (error != 0) FailToStart(error);
    return pid;
  }

 private:
  // The pointers lead into the strings themselves, which must stay unchanged while they are used.
  // The null at the end marks where the list stops.
  static std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
  }

  posix_spawn_file_actions_t actions_{};
  posix_spawnattr_t attributes_{};
};

// Both streams read to their ends together, so that neither fills its pipe
// and stalls git while the other is read; what passes the bound is read and
// dropped.
void ReadBoth(const OutputPipe& output, const OutputPipe& errors, GitRun& run) {
  std::array<pollfd, 2> sources{{{output.ReadEnd(), POLLIN, 0}, {errors.ReadEnd(), POLLIN, 0}}};
  const std::array<std::string*, 2> texts{&run.output, &run.errors};
  std::array<char, 4096> buffer{};
  while (sources[0].fd >= 0 || sources[1].fd >= 0) {
    if (::poll(sources.data(), sources.size(), -1) < 0) {
      if (errno == EINTR) continue;
      throw CommandFailure("git", std::string("cannot be followed: ") + std::strerror(errno));
    }
    for (std::size_t i = 0; i < sources.size(); ++i) {
      // Any event leads to a read, a hang-up too: bytes may still be in the pipe, and only a read
      // that gives 0 shows its end.
      if (sources[i].fd < 0 || sources[i].revents == 0) continue;
      const ssize_t count = ::read(sources[i].fd, buffer.data(), buffer.size());
      if (count > 0) {
        // With 1048000 bytes kept, room is 576, so 576 of a 4096-byte read are added; at the bound
        // room is 0 and the read only empties the pipe.
        const std::size_t room = kLargestGitOutput - std::min(kLargestGitOutput, texts[i]->size());
        texts[i]->append(buffer.data(), std::min(room, static_cast<std::size_t>(count)));
      } else if (count == 0 || errno != EINTR) {
        sources[i].fd = -1;  // poll passes over a negative descriptor
      }
    }
  }
}

int WaitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    // 128 alone means that the status could not be had, as signal numbers start at 1.
    if (errno != EINTR) return 128;
  }
  // A child ended by SIGKILL, signal 9, gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

}  // namespace

GitRun RunGit(const std::vector<std::string>& words) {
  OutputPipe output;
  OutputPipe errors;
  const SpawnSettings settings(output, errors);
  std::vector<std::string> argv{"git"};
  argv.insert(argv.end(), words.begin(), words.end());
  const pid_t pid = settings.Spawn(std::move(argv), GitEnvironment());
  // The write ends held here must be closed before reading: while one is open its pipe never
  // reports an end, and ReadBoth, whose poll has no time limit, would wait for ever.
  output.CloseWriteEnd();
  errors.CloseWriteEnd();
  GitRun run;
  ReadBoth(output, errors, run);
  // Waiting comes after reading, since git could not exit while blocked on a full pipe.
  run.status = WaitFor(pid);
  return run;
}

std::string GitSaid(const GitRun& run) {
  std::string_view rest = run.errors;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string line(rest.substr(0, end));
    for (char& c : line) {
      if (IsControlByte(static_cast<std::uint8_t>(c))) c = ' ';
    }
    // In a line of blanks both searches give npos: the first erase empties it, and npos + 1 wraps
    // to 0, which is in range for the second.
    line.erase(0, line.find_first_not_of(' '));
    line.erase(line.find_last_not_of(' ') + 1);
    if (!line.empty()) return line;
    // The last line may lack its newline; npos + 1 would be 0, and the loop would take the same
    // line again without end.
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return "git exited with status " + std::to_string(run.status);
}

}  // namespace basket::basketlist
