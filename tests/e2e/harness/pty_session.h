#pragma once
// A program running under a pseudo-terminal, watched through a VirtualTerminal: the
// test types keys, waits for the screen it expects, sends signals and collects the
// exit status, then reads the terminal modes the program left behind.
//
// The session keeps the terminal's slave side open as well, as a terminal emulator's
// own line would be: its modes can still be read after the program has gone, and
// output is never lost to a hang-up.

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal_under_test.h"
#include "virtual_terminal.h"

namespace basket::e2e {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Long enough for a sanitizer build on a busy machine; waits end as soon as the
// awaited screen appears, so this only bounds a failing test.
inline constexpr milliseconds kPatience{15000};
// Output silence after which the program is taken to be waiting for input.
inline constexpr milliseconds kQuiet{250};

struct LaunchOptions {
  // How the program gets its terminal. As a shell starts a foreground job: in a
  // process group of its own that holds the terminal, under a session leader
  // that waits for it and ends as it ends, so that the terminal's Ctrl-Z stops
  // it and SIGCONT continues it. Or as a terminal emulator starts a program in
  // place of a shell (xterm -e): leading the terminal's session itself, where
  // nothing could continue a stopped program.
  enum class Start { kShellJob, kSessionLeader };
  Start start = Start::kShellJob;
  std::filesystem::path program;
  std::vector<std::string> arguments;
  std::filesystem::path workingDirectory;
  int rows = 25;
  int columns = 80;
  // What the terminal shows before the program starts, as a shell's output would be.
  std::string screenBefore;
  // Set in the program's environment; everything else is inherited, less the
  // variables that would override the terminal's size or description.
  std::map<std::string, std::string> environment = {{"TERM", TerminalUnderTest().type},
                                                     {"LANG", TerminalUnderTest().locale},
                                                     {"LC_ALL", TerminalUnderTest().locale}};
  // Resource limits set for the program, as ulimit would (RLIMIT_FSIZE: ulimit -f).
  std::map<int, rlim_t> limits;
};

struct ExitStatus {
  int exitCode = 0;  // when the program exited
  int signal = 0;    // when a signal ended it
  // As a shell reports it: the exit code, or 128 + the signal.
  [[nodiscard]] int ShellStatus() const { return signal != 0 ? 128 + signal : exitCode; }
  [[nodiscard]] std::string Describe() const;
};

class PtySession {
 public:
  explicit PtySession(const LaunchOptions& options);
  ~PtySession();  // a program still running is killed
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  [[nodiscard]] const VirtualTerminal& Screen() const { return terminal_; }
  // The program's own process.
  [[nodiscard]] pid_t Pid() const { return program_; }
  // Whether the program is stopped (by job control), from /proc.
  [[nodiscard]] bool Stopped() const;

  // Input, as a user at the terminal gives it.
  void Type(std::string_view bytes);
  void Press(Key key);
  void Signal(int signal) const;
  // Output of another program on the same terminal, such as the shell's or that
  // of a full-screen program run while this one is stopped.
  void WriteAsAnotherProgram(std::string_view bytes) const;
  // The user resizes the window: the terminal changes size and the program gets SIGWINCH.
  void Resize(int rows, int columns);

  // Reads output until the condition holds (true) or the time is up or the program
  // has ended without it (false).
  bool WaitUntil(const std::function<bool(const VirtualTerminal&)>& condition, milliseconds timeout = kPatience);
  bool WaitForText(std::string_view text, milliseconds timeout = kPatience);
  // Waits until the program has read everything typed and then stays silent for
  // `quiet`: it has dealt with the input and waits for more. False if it never settles.
  bool Settle(milliseconds quiet = kQuiet, milliseconds timeout = kPatience);
  // Waits for the program to end, reading its last output; nullopt on timeout.
  std::optional<ExitStatus> WaitForExit(milliseconds timeout = kPatience);
  [[nodiscard]] bool Running();

  // The terminal's modes now, and as they were before the program started.
  [[nodiscard]] termios Modes() const;
  [[nodiscard]] const termios& ModesAtStart() const { return modesAtStart_; }

  // Bytes the program has written to the terminal so far, and the bytes themselves.
  [[nodiscard]] std::size_t BytesWritten() const { return output_.size(); }
  [[nodiscard]] const std::string& Output() const { return output_; }
  [[nodiscard]] Clock::time_point Started() const { return started_; }
  // When the last piece of output arrived.
  [[nodiscard]] Clock::time_point LastOutput() const { return lastOutput_; }

 private:
  // Reads what output there is, waiting at most `wait` for the first byte.
  bool Pump(milliseconds wait);
  void Reap(int options);
  void SendReplies();
  static void WriteAll(int fd, std::string_view bytes);

  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;      // the child: the program, or the session leader above it
  pid_t program_ = -1;
  std::optional<ExitStatus> exit_;
  termios modesAtStart_{};
  VirtualTerminal terminal_;
  std::string output_;
  Clock::time_point started_;
  Clock::time_point lastOutput_;
};

}  // namespace basket::e2e
