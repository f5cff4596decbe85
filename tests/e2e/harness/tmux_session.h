#pragma once
// The program on a terminal emulator that nobody here wrote: tmux. Each session
// has a tmux server of its own, a child of the test's process (its socket in a
// scratch directory of its own, no configuration file read), and runs the
// program in a detached tmux session of the launch's size, in its working
// directory, with the launch's TERM as the terminal tmux gives its panes and the
// launch's other variables set. The test types through send-keys and reads the
// screen back with capture-pane and the cursor with display, as ScreenImage.
//
// Of a LaunchOptions the program, its arguments, the working directory, the size
// and the environment are used; the program starts as tmux starts a pane's
// command. The server is killed when the session goes, with the program in it,
// and when the test's process ends without that.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pty_session.h"
#include "scratch_directory.h"
#include "virtual_terminal.h"

namespace basket::e2e {

// One look at the pane.
struct TmuxReading {
  ScreenImage image;
  bool alternateScreen = false;
  // Once it has, tmux writes "Pane is dead" on the pane's last row, scrolling
  // the screen up by one.
  bool programEnded = false;
  // When the program has ended: as a shell reports it, the exit code or 128 + the signal.
  int exitStatus = 0;
  friend bool operator==(const TmuxReading&, const TmuxReading&) = default;
};

class TmuxSession {
 public:
  // Throws std::runtime_error when tmux cannot be run or refuses.
  explicit TmuxSession(const LaunchOptions& options);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Typed text, as PtySession::Type takes it: a control character (Enter as
  // '\r', Escape, Tab, Backspace as DEL, Ctrl-A to Ctrl-Z) goes as tmux's name
  // for its key, the rest as literal text.
  void Type(std::string_view text) const;
  void Press(Key key) const;

  [[nodiscard]] TmuxReading Read() const;
  // Reads the pane until the program has read everything typed, two successive
  // readings agree, and either `wanted` holds of them or they have stayed the same
  // for `quiet`. The last reading; nullopt if that does not come within `timeout`.
  [[nodiscard]] std::optional<TmuxReading> Settle(const std::function<bool(const TmuxReading&)>& wanted,
                                                  milliseconds quiet = kQuiet,
                                                  milliseconds timeout = kPatience) const;

  [[nodiscard]] pid_t ServerPid() const { return server_; }
  [[nodiscard]] pid_t ProgramPid() const { return program_; }
  [[nodiscard]] const std::filesystem::path& Socket() const { return socket_; }

  // A tmux command list on this session's server, one word per element and ";"
  // between commands; its standard output. Throws std::runtime_error when it fails.
  std::string Run(const std::vector<std::string>& words) const;

 private:
  void SetUpServer(const std::vector<std::string>& words) const;
  void StartProgram(const LaunchOptions& options) const;
  [[nodiscard]] bool InputWaiting() const;
  void KillServer();

  ScratchDirectory socketDirectory_;
  std::filesystem::path socket_;
  std::filesystem::path tmux_;
  std::vector<std::string> clientEnvironment_;
  int rows_;
  int columns_;
  pid_t server_ = -1;
  pid_t program_ = -1;
  int paneTerminal_ = -1;  // the pane's terminal, opened to see the input the program has not read yet
};

}  // namespace basket::e2e
