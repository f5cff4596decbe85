#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

extern char** environ;

namespace basket::e2e {

namespace {

[[noreturn]] void ThrowErrno(const std::string& what) { throw std::system_error(errno, std::generic_category(), what); }

bool InheritedVariableClashes(std::string_view entry, const std::map<std::string, std::string>& chosen) {
  const std::string_view name = entry.substr(0, entry.find('='));
  static constexpr std::string_view kTerminalVariables[] = {"LINES", "COLUMNS", "TERMINFO", "TERMINFO_DIRS", "TERMCAP"};
  for (const std::string_view variable : kTerminalVariables) {
    if (name == variable) return true;
  }
  return name.starts_with("LC_") || chosen.contains(std::string(name));
}

std::vector<std::string> EnvironmentFor(const LaunchOptions& options) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!InheritedVariableClashes(*entry, options.environment)) entries.emplace_back(*entry);
  }
  for (const auto& [name, value] : options.environment) entries.push_back(name + "=" + value);
  return entries;
}

std::vector<char*> PointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

using Limits = std::vector<std::pair<int, rlimit>>;

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void StartChild(int master, int slave, const char* directory, const Limits& limits, char* const* argv,
                             char* const* envp) {
  close(master);
  setsid();
  ioctl(slave, TIOCSCTTY, 0);
  for (int fd = 0; fd <= 2; ++fd) dup2(slave, fd);
  if (slave > 2) close(slave);
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  for (int signal = 1; signal < NSIG; ++signal) sigaction(signal, &defaults, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (const auto& [resource, limit] : limits) {
    if (setrlimit(resource, &limit) != 0) _exit(125);
  }
  if (directory[0] != '\0' && chdir(directory) != 0) _exit(126);
  execve(argv[0], argv, envp);
  _exit(127);
}

}  // namespace

std::string ExitStatus::Describe() const {
  if (signal != 0) return "ended by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
  return "exited with code " + std::to_string(exitCode);
}

PtySession::PtySession(const LaunchOptions& options) : terminal_(options.rows, options.columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.columns);
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) ThrowErrno("openpty");
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  if (tcgetattr(slave_, &modesAtStart_) != 0) ThrowErrno("tcgetattr");
  terminal_.Feed(options.screenBefore);

  // The program starts in its working directory, so a relative path is taken from here.
  std::vector<std::string> argv{std::filesystem::absolute(options.program).string()};
  argv.insert(argv.end(), options.arguments.begin(), options.arguments.end());
  std::vector<std::string> envp = EnvironmentFor(options);
  std::vector<char*> argvPointers = PointersTo(argv);
  std::vector<char*> envpPointers = PointersTo(envp);
  const std::string directory = options.workingDirectory.string();
  Limits limits;
  for (const auto& [resource, value] : options.limits) limits.emplace_back(resource, rlimit{value, value});

  started_ = Clock::now();
  lastOutput_ = started_;
  pid_ = fork();
  if (pid_ < 0) ThrowErrno("fork");
  if (pid_ == 0) StartChild(master_, slave_, directory.c_str(), limits, argvPointers.data(), envpPointers.data());
}

PtySession::~PtySession() {
  if (!exit_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    Reap(0);
  }
  close(master_);
  close(slave_);
}

void PtySession::WriteAll(std::string_view bytes) const {
  while (!bytes.empty()) {
    const ssize_t written = write(master_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      ThrowErrno("write to the terminal");
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void PtySession::Type(std::string_view bytes) { WriteAll(bytes); }

void PtySession::Press(Key key) {
  terminal_.Press(key);
  SendReplies();
}

void PtySession::SendReplies() { WriteAll(terminal_.TakeReplies()); }

void PtySession::Signal(int signal) const { kill(pid_, signal); }

void PtySession::Resize(int rows, int columns) {
  terminal_.Resize(rows, columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);
}

bool PtySession::Pump(milliseconds wait) {
  pollfd ready{.fd = master_, .events = POLLIN, .revents = 0};
  if (poll(&ready, 1, static_cast<int>(wait.count())) <= 0 || (ready.revents & POLLIN) == 0) return false;
  char buffer[8192];
  const ssize_t count = read(master_, buffer, sizeof buffer);
  if (count <= 0) return false;
  lastOutput_ = Clock::now();
  const std::string_view bytes(buffer, static_cast<std::size_t>(count));
  output_ += bytes;
  terminal_.Feed(bytes);
  SendReplies();
  return true;
}

void PtySession::Reap(int options) {
  if (exit_) return;
  int status = 0;
  pid_t result;
  do {
    result = waitpid(pid_, &status, options);
  } while (result < 0 && errno == EINTR);
  if (result != pid_) return;
  ExitStatus ended;
  if (WIFSIGNALED(status)) ended.signal = WTERMSIG(status);
  if (WIFEXITED(status)) ended.exitCode = WEXITSTATUS(status);
  exit_ = ended;
}

bool PtySession::Running() {
  Reap(WNOHANG);
  return !exit_;
}

bool PtySession::WaitUntil(const std::function<bool(const VirtualTerminal&)>& condition, milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!condition(terminal_)) {
    const auto now = Clock::now();
    if (now >= deadline) return false;
    // Poll in short steps, so that a program that has ended is noticed.
    if (!Pump(std::min(std::chrono::duration_cast<milliseconds>(deadline - now), milliseconds{20})) && !Running()) {
      while (Pump(milliseconds{0})) {
      }
      return condition(terminal_);
    }
  }
  return true;
}

bool PtySession::WaitForText(std::string_view text, milliseconds timeout) {
  return WaitUntil([text](const VirtualTerminal& screen) { return screen.Shows(text); }, timeout);
}

bool PtySession::Settle(milliseconds quiet, milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  auto silentSince = Clock::now();
  while (Clock::now() < deadline) {
    if (Pump(milliseconds{10})) {
      silentSince = Clock::now();
      continue;
    }
    if (!Running()) return true;
    int unread = 0;
    ioctl(slave_, FIONREAD, &unread);
    if (unread > 0) {
      silentSince = Clock::now();
      continue;
    }
    if (Clock::now() - silentSince >= quiet) return true;
  }
  return false;
}

std::optional<ExitStatus> PtySession::WaitForExit(milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (Running()) {
    if (Clock::now() >= deadline) return std::nullopt;
    Pump(milliseconds{20});
  }
  while (Pump(milliseconds{0})) {
  }
  return exit_;
}

termios PtySession::Modes() const {
  termios modes{};
  if (tcgetattr(slave_, &modes) != 0) ThrowErrno("tcgetattr");
  return modes;
}

}  // namespace basket::e2e
