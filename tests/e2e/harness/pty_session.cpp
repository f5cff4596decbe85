/*
 * Opens a pseudo-terminal, forks a child onto its slave side and keeps the master side, through
 * which keys go in and output comes back. Pump is the one place output is read: it feeds the bytes
 * to the virtual terminal and sends that terminal's replies back as input, so every waiting method
 * works by calling it repeatedly. The child's end is recorded once, by Reap, and later calls use
 * that record. With a shell job the child is a leader that forks the program and mirrors its end,
 * so signals go to program_ while waiting is done on pid_.
 */
#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "launch_environment.h"
#include "process_usage.h"

namespace basket::e2e {

namespace {

[[noreturn]] void ThrowErrno(const std::string& what) { throw std::system_error(errno, std::generic_category(), what); }

// What the child processes need, prepared before the fork: between fork and
// exec only async-signal-safe calls are made.
struct ChildStart {
  int master;
  int slave;
  int pidPipe;  // the write end: where the program's process id is told
  const char* directory;
  // Like the pointers beside it, this refers to locals of the PtySession constructor; the child
  // uses its own copy of them after the fork.
  const std::vector<std::pair<int, rlimit>>& limits;
  char* const* argv;
  char* const* envp;
};

void SetSignalAction(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

void ResetSignals() {
  // Ignored signals and the signal mask survive exec, so without this the program would inherit
  // the test runner's. SIGKILL and SIGSTOP cannot be changed; their calls fail harmlessly.
  for (int signal = 1; signal < NSIG; ++signal) SetSignalAction(signal, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

[[noreturn]] void ExecProgram(const ChildStart& start) {
  // The limits are set just before exec, so in a shell job they bind the program and not the
  // leader above it. Exit codes tell the failures apart: 125 a limit, 126 the directory, 127 the
  // exec.
  for (const auto& [resource, limit] : start.limits) {
    if (setrlimit(resource, &limit) != 0) _exit(125);
  }
  if (start.directory[0] != '\0' && chdir(start.directory) != 0) _exit(126);
  execve(start.argv[0], start.argv, start.envp);
  _exit(127);
}

void TellProgramPid(const ChildStart& start, pid_t program) {
  [[maybe_unused]] const ssize_t written = write(start.pidPipe, &program, sizeof program);
  close(start.pidPipe);
}

// The program in a process group of its own that holds the terminal, as a
// shell starts a foreground job. It takes the terminal itself before exec, so
// it never runs in the background; doing so from the background would stop it
// with SIGTTOU unless that is ignored meanwhile.
[[noreturn]] void ExecAsForegroundJob(const ChildStart& start) {
  setpgid(0, 0);
  SetSignalAction(SIGTTOU, SIG_IGN);
  tcsetpgrp(STDIN_FILENO, getpid());
  SetSignalAction(SIGTTOU, SIG_DFL);
  ExecProgram(start);
}

// The session leader above a job: it waits for the program, leaving it to be
// stopped and continued, and ends as the program ended, so that the session
// reports the program's own status.
[[noreturn]] void LeadSessionOf(pid_t program) {
  int status = 0;
  while (waitpid(program, &status, 0) < 0) {
    if (errno != EINTR) _exit(127);
  }
  if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
  // Signals such as SIGSEGV dump core by default; with the limit at zero the leader leaves no core
  // of its own when it repeats the program's signal. The last _exit is reached only if that signal
  // did not end it.
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  kill(getpid(), WTERMSIG(status));
  _exit(128 + WTERMSIG(status));
}

[[noreturn]] void StartChild(const ChildStart& start, LaunchOptions::Start how) {
  close(start.master);
  // The order matters: only a session leader without a controlling terminal can acquire one, and
  // setsid makes the child exactly that.
  setsid();
  ioctl(start.slave, TIOCSCTTY, 0);
  for (int fd = 0; fd <= 2; ++fd) dup2(start.slave, fd);
  // A slave numbered 0 to 2 is already one of the standard streams, and closing it would take that
  // stream away.
  if (start.slave > 2) close(start.slave);
  ResetSignals();
  if (how == LaunchOptions::Start::kSessionLeader) {
    TellProgramPid(start, getpid());
    ExecProgram(start);
  }
  const pid_t program = fork();
  // Nothing has been written to the pipe yet, so the parent reads end of file and ReadProgramPid
  // throws.
  if (program < 0) _exit(126);
  if (program == 0) {
    close(start.pidPipe);
    ExecAsForegroundJob(start);
  }
  TellProgramPid(start, program);
  LeadSessionOf(program);
}

pid_t ReadProgramPid(int pidPipe) {
  pid_t program = -1;
  ssize_t got = 0;
  do {
    got = read(pidPipe, &program, sizeof program);
  } while (got < 0 && errno == EINTR);
  close(pidPipe);
  // A short read means that the child ended before it could tell a process id. A failed exec comes
  // later than that, so it shows up as an exit status instead.
  if (got != static_cast<ssize_t>(sizeof program)) throw std::runtime_error("the program could not be started");
  return program;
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
  // Close-on-exec keeps these two descriptors out of the program; the copies dup2 makes on 0, 1
  // and 2 do not carry the flag and stay open.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  // Taken before the fork, while the program cannot yet have changed the modes.
  if (tcgetattr(slave_, &modesAtStart_) != 0) ThrowErrno("tcgetattr");
  terminal_.Feed(options.screenBefore);

  // The program starts in its working directory, so a relative path is taken from here.
  std::vector<std::string> argv{std::filesystem::absolute(options.program).string()};
  argv.insert(argv.end(), options.arguments.begin(), options.arguments.end());
  std::vector<std::string> envp = ProgramEnvironment(options);
  std::vector<char*> argvPointers = PointersTo(argv);
  std::vector<char*> envpPointers = PointersTo(envp);
  const std::string directory = options.workingDirectory.string();
  std::vector<std::pair<int, rlimit>> limits;
  for (const auto& [resource, value] : options.limits) limits.emplace_back(resource, rlimit{value, value});

  std::array<int, 2> pidPipe{};
  if (pipe2(pidPipe.data(), O_CLOEXEC) != 0) ThrowErrno("pipe");
  const ChildStart start{master_,         slave_, pidPipe[1], directory.c_str(), limits, argvPointers.data(),
                         envpPointers.data()};

  started_ = Clock::now();
  lastOutput_ = started_;
  pid_ = fork();
  if (pid_ < 0) ThrowErrno("fork");
  if (pid_ == 0) StartChild(start, options.start);
  // The parent's write end must go before the read, or a child that dies early would never produce
  // the end of file the read waits for.
  close(pidPipe[1]);
  program_ = ReadProgramPid(pidPipe[0]);
}

PtySession::~PtySession() {
  // Once exit_ is set the process has been reaped and its number may belong to another, so no
  // signal is sent then. Otherwise both processes are killed, and the blocking Reap leaves no
  // zombie.
  if (!exit_ && pid_ > 0) {
    kill(program_, SIGKILL);
    kill(pid_, SIGKILL);
    Reap(0);
  }
  close(master_);
  close(slave_);
}

void PtySession::WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      ThrowErrno("write to the terminal");
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void PtySession::Type(std::string_view bytes) { WriteAll(master_, bytes); }

void PtySession::WriteAsAnotherProgram(std::string_view bytes) const { WriteAll(slave_, bytes); }

void PtySession::Press(Key key) {
  terminal_.Press(key);
  SendReplies();
}

void PtySession::SendReplies() { WriteAll(master_, terminal_.TakeReplies()); }

void PtySession::Signal(int signal) const { kill(program_, signal); }

bool PtySession::Stopped() const { return ReadProcessState(program_) == 'T'; }

void PtySession::Resize(int rows, int columns) {
  // The virtual terminal changes first, so whatever the program draws in answer to SIGWINCH is
  // interpreted at the new size.
  terminal_.Resize(rows, columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);
}

// False means that no bytes were taken, whether through timeout, error or hang-up; callers ask
// Running() to learn if the program has ended.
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
  // With WNOHANG, waitpid gives 0 while the child still runs, and exit_ stays empty.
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
      // Output written just before the end may still be buffered, so it is drained and the
      // condition gets one last look.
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
    // Counts typed bytes that the program has not read yet. While there are some, the silence is
    // restarted: a program slow to read its input is not taken for an idle one.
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
  // The loop can end on the exit alone, with the final output still unread.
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
