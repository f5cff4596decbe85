#pragma once
// The print command, run apart from the program for the program to write the
// printout to:
//
// - the command line goes to the shell (`shell -c COMMAND`) exactly as given;
// - in a session of its own, so that it has no controlling terminal: nothing
//   it does reaches the user's screen, and the terminal's Ctrl-C is not its;
// - with every signal at its default action and none blocked, whatever the
//   program ignores (SIGPIPE) or holds back at the moment;
// - its standard input a pipe that the program writes, its standard output and
//   standard error two unnamed temporary files, and no other descriptor of the
//   program's.
//
// The process is always reaped. One that has not been reaped when the object
// goes (a fault, an ending signal) is killed first with its whole process
// group, so that nothing it started (a shell's `sleep`) is left behind.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace basket {

// How the command ended: its exit code, or the signal that ended it.
struct CommandEnd {
  int exitCode = 0;
  int signal = 0;  // 0 when it exited
  [[nodiscard]] bool Succeeded() const { return signal == 0 && exitCode == 0; }
};

class PrintCommandProcess {
 public:
  // Starts the command. Throws std::system_error when it cannot be: no pipe or
  // temporary file to be had, or the shell cannot be run.
  PrintCommandProcess(const std::string& command, const std::filesystem::path& shell);
  ~PrintCommandProcess();
  PrintCommandProcess(const PrintCommandProcess&) = delete;
  PrintCommandProcess& operator=(const PrintCommandProcess&) = delete;

  // Writes the bytes to the command's standard input. 0 once they are all
  // taken, or once the command can take no more (it has exited, or closed its
  // input: how it ends tells whether that was a fault); ETIMEDOUT when it took
  // nothing for `longestSilence`; else the errno of the write that failed.
  // Throws EndedBySignal when an ending signal comes first.
  [[nodiscard]] int Feed(std::string_view bytes, std::chrono::milliseconds longestSilence);

  // The command reads the end of its input.
  void CloseInput();

  // How the command ended, once it has; none when it is still running after
  // `bound`. The process stays unreaped, so that its process group cannot be
  // another's. Throws EndedBySignal when an ending signal comes first, and
  // std::system_error when the process cannot be watched.
  [[nodiscard]] std::optional<CommandEnd> WaitForExit(std::chrono::milliseconds bound);

  // Reaps the command that has ended well, leaving alone what it started.
  void Reap();

  // The first line that the command wrote to its standard error and that is
  // not blank, its control characters as blanks and without blanks around
  // it; empty when it wrote none.
  [[nodiscard]] std::string FirstErrorLine() const;

 private:
  void KillAndReap();

  pid_t pid_ = -1;
  int input_ = -1;   // our end of the command's standard input
  int output_ = -1;  // its standard output
  int errors_ = -1;  // its standard error
  int exitWatch_ = -1;  // a pidfd: readable once the process has ended
  bool reaped_ = false;
};

}  // namespace basket
