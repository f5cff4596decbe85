#include "printer/print_command_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <system_error>

#include "base/control_characters.h"
#include "base/ending_signal.h"

extern char** environ;

namespace basket {

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(int error, const char* what) { throw std::system_error(error, std::generic_category(), what); }

void CloseIfOpen(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Moves a descriptor above the three standard ones, so that giving the command
// its standard streams cannot overwrite another of them (a program started
// with a standard stream closed gets that number for its next descriptor).
int AboveStandardStreams(int fd) {
  if (fd < 0 || fd > STDERR_FILENO) return fd;
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  const int error = errno;
  close(fd);
  errno = error;
  return moved;
}

// The folder for temporary files: TMPDIR, as every program takes it, or /tmp.
std::filesystem::path TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

// A file without a name: no other process can open it, and it is gone once
// the last descriptor on it is closed, however the program ends.
int OpenUnnamedFile() {
  const int fd = AboveStandardStreams(open(TemporaryFolder().c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
  if (fd < 0) Fail(errno, "a temporary file for the print command's output");
  return fd;
}

// A write to a command that has gone raises SIGPIPE, which ends a program that
// does not ignore it (basketlist does not). Held back while the command is
// fed, the write fails with EPIPE instead, and the signal that waits is taken
// away before it is let in again.
class BrokenPipeHeldBack {
 public:
  BrokenPipeHeldBack() {
    sigemptyset(&brokenPipe_);
    sigaddset(&brokenPipe_, SIGPIPE);
    sigset_t pending{};
    sigpending(&pending);
    waitingBefore_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &brokenPipe_, &previous_);
  }
  ~BrokenPipeHeldBack() {
    if (!waitingBefore_) {
      const timespec now{};
      while (sigtimedwait(&brokenPipe_, nullptr, &now) == SIGPIPE) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  BrokenPipeHeldBack(const BrokenPipeHeldBack&) = delete;
  BrokenPipeHeldBack& operator=(const BrokenPipeHeldBack&) = delete;

 private:
  sigset_t brokenPipe_{};
  sigset_t previous_{};
  bool waitingBefore_ = false;
};

// Every signal at its default action, by the system call itself: the C
// library's sigaction refuses the two signals it keeps for its own threads,
// and a program that was started with them ignored would pass that on. A
// zeroed action is the default with no flags and no mask on every machine.
void SetEverySignalToItsDefault() {
  const std::array<unsigned long, 8> defaultAction{};
  for (int signal = 1; signal < _NSIG; ++signal) {
    syscall(SYS_rt_sigaction, signal, defaultAction.data(), nullptr, _NSIG / 8);
  }
}

// The descriptors from `first` on, but `kept`.
void CloseAllFromBut(unsigned first, unsigned kept) {
  if (kept > first) close_range(first, kept - 1, 0);
  close_range(kept + 1, ~0U, 0);
}

// What the child of fork() does to become the command: only calls that are
// safe between fork and exec. When the exec fails, its errno goes up the
// report pipe, which the exec would have closed.
[[noreturn]] void BecomeTheCommand(const char* shell, char* const* arguments, int input, int output, int errors,
                                   int report) {
  setsid();
  SetEverySignalToItsDefault();
  dup2(input, STDIN_FILENO);
  dup2(output, STDOUT_FILENO);
  dup2(errors, STDERR_FILENO);
  CloseAllFromBut(STDERR_FILENO + 1, static_cast<unsigned>(report));
  sigset_t none{};
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execve(shell, arguments, environ);
  const int error = errno;
  [[maybe_unused]] const ssize_t written = write(report, &error, sizeof error);
  _exit(127);
}

// The errno of an exec that failed, or 0 once the exec has closed the pipe.
int ReadExecReport(int report) {
  int error = 0;
  ssize_t count = 0;
  while ((count = read(report, &error, sizeof error)) < 0 && errno == EINTR) {
  }
  return count == sizeof error ? error : 0;
}

// Runs `shell -c command` with the three descriptors as its standard streams
// and gives its process number once the shell is running. Throws
// std::system_error when it cannot be started.
pid_t StartShell(const std::filesystem::path& shell, const std::string& command, int input, int output, int errors) {
  std::array<int, 2> report{};
  if (pipe2(report.data(), O_CLOEXEC) != 0) Fail(errno, "starting the print command");
  report[0] = AboveStandardStreams(report[0]);
  report[1] = AboveStandardStreams(report[1]);
  std::string shellName = shell.filename();
  std::string commandLine = command;
  std::string option = "-c";
  // "--" ends the shell's own options, so that a command that begins with "-"
  // is run as the command it is.
  std::string endOfOptions = "--";
  const std::array<char*, 5> arguments{shellName.data(), option.data(), endOfOptions.data(), commandLine.data(),
                                       nullptr};
  // No handler of the program's may run in the child before it has set every
  // signal to its default.
  sigset_t every{};
  sigfillset(&every);
  sigset_t previous{};
  pthread_sigmask(SIG_SETMASK, &every, &previous);
  const pid_t pid = report[0] < 0 || report[1] < 0 ? -1 : fork();
  if (pid == 0) BecomeTheCommand(shell.c_str(), arguments.data(), input, output, errors, report[1]);
  const int forkError = errno;
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  CloseIfOpen(report[1]);
  const int startError = pid > 0 ? ReadExecReport(report[0]) : forkError;
  CloseIfOpen(report[0]);
  if (startError != 0) {
    if (pid > 0) waitpid(pid, nullptr, 0);
    Fail(startError, "the print command's shell");
  }
  return pid;
}

// A descriptor that becomes readable once the process has ended. Through the
// system call itself: the C library's header for it lacks C linkage for C++.
int OpenExitWatch(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }

std::chrono::milliseconds Left(Clock::time_point giveUp) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - Clock::now());
}

// The text of a line as it may be shown: on the program's screen or after
// basketlist's name, no byte of it may move a cursor or start a sequence.
std::string AsPlainText(std::string_view line) {
  std::string text(line);
  for (char& c : text) {
    if (IsControlByte(static_cast<std::uint8_t>(c))) c = ' ';
  }
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The first line that says something: a command may begin with an empty one.
std::string FirstLineOfText(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string text = AsPlainText(bytes.substr(0, end));
    if (!text.empty() || end == std::string_view::npos) return text;
    bytes.remove_prefix(end + 1);
  }
  return {};
}

}  // namespace

PrintCommandProcess::PrintCommandProcess(const std::string& command, const std::filesystem::path& shell) {
  std::array<int, 2> pipeEnds{};
  if (pipe2(pipeEnds.data(), O_CLOEXEC) != 0) Fail(errno, "a pipe to the print command");
  int commandInput = AboveStandardStreams(pipeEnds[0]);
  input_ = AboveStandardStreams(pipeEnds[1]);
  try {
    if (commandInput < 0 || input_ < 0) Fail(errno, "a pipe to the print command");
    // Our end never blocks: the wait for a command that takes nothing is
    // ours, bounded and open to the ending signals.
    if (fcntl(input_, F_SETFL, O_NONBLOCK) != 0) Fail(errno, "a pipe to the print command");
    output_ = OpenUnnamedFile();
    errors_ = OpenUnnamedFile();
    pid_ = StartShell(shell, command, commandInput, output_, errors_);
    CloseIfOpen(commandInput);
    exitWatch_ = OpenExitWatch(pid_);
    if (exitWatch_ < 0) Fail(errno, "watching the print command");
  } catch (...) {
    CloseIfOpen(commandInput);
    KillAndReap();
    CloseIfOpen(input_);
    CloseIfOpen(output_);
    CloseIfOpen(errors_);
    throw;
  }
}

PrintCommandProcess::~PrintCommandProcess() {
  KillAndReap();
  CloseIfOpen(input_);
  CloseIfOpen(output_);
  CloseIfOpen(errors_);
  CloseIfOpen(exitWatch_);
}

void PrintCommandProcess::KillAndReap() {
  if (pid_ < 0 || reaped_) return;
  // The process is not yet reaped, so its number, which is its process
  // group's, cannot have been given to another.
  kill(-pid_, SIGKILL);
  while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
  reaped_ = true;
}

int PrintCommandProcess::Feed(std::string_view bytes, std::chrono::milliseconds longestSilence) {
  const BrokenPipeHeldBack brokenPipe;
  Clock::time_point giveUp = Clock::now() + longestSilence;
  std::size_t delivered = 0;
  while (delivered < bytes.size()) {
    EndIfSignalled();
    const ssize_t written = write(input_, bytes.data() + delivered, bytes.size() - delivered);
    if (written > 0) {
      delivered += static_cast<std::size_t>(written);
      giveUp = Clock::now() + longestSilence;
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EPIPE) return 0;  // nobody reads the command's input any more
    if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    const std::chrono::milliseconds left = Left(giveUp);
    if (left.count() <= 0) return ETIMEDOUT;
    std::array<pollfd, 2> watched{pollfd{.fd = input_, .events = POLLOUT, .revents = 0},
                                  pollfd{.fd = exitWatch_, .events = POLLIN, .revents = 0}};
    if (PollUnlessEnding(watched, left) < 0 && errno != EINTR) return errno;
    // A command that has ended takes no more, even where what it started
    // still holds its input open.
    if ((watched[1].revents & POLLIN) != 0) return 0;
  }
  return 0;
}

void PrintCommandProcess::CloseInput() { CloseIfOpen(input_); }

std::optional<CommandEnd> PrintCommandProcess::WaitForExit(std::chrono::milliseconds bound) {
  const Clock::time_point giveUp = Clock::now() + bound;
  for (;;) {
    EndIfSignalled();
    siginfo_t ended{};
    if (waitid(P_PID, static_cast<id_t>(pid_), &ended, WEXITED | WNOHANG | WNOWAIT) != 0) {
      if (errno == EINTR) continue;
      Fail(errno, "watching the print command");
    }
    if (ended.si_pid == pid_) {
      if (ended.si_code == CLD_EXITED) return CommandEnd{ended.si_status, 0};
      return CommandEnd{0, ended.si_status};
    }
    const std::chrono::milliseconds left = Left(giveUp);
    if (left.count() <= 0) return std::nullopt;
    pollfd watched{.fd = exitWatch_, .events = POLLIN, .revents = 0};
    if (PollUnlessEnding(std::span(&watched, 1), left) < 0 && errno != EINTR) Fail(errno, "watching the print command");
  }
}

void PrintCommandProcess::Reap() {
  if (pid_ < 0 || reaped_) return;
  while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
  reaped_ = true;
}

std::string PrintCommandProcess::FirstErrorLine() const {
  std::array<char, 512> start{};
  const ssize_t count = pread(errors_, start.data(), start.size(), 0);
  if (count <= 0) return {};
  return FirstLineOfText(std::string_view(start.data(), static_cast<std::size_t>(count)));
}

}  // namespace basket
