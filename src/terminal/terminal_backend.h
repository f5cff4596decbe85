#pragma once
// The back end on the user's terminal. It takes the terminal over when built
// and gives it back exactly as it found it (main screen, modes, cursor, signal
// handlers) when stopped, whatever the way out. What the terminal can do comes
// from its description (terminfo, through ncursesw's terminal layer); what it
// is sent is composed here, by the frame writer, one write per frame.
//
// How main uses it:
//
//   std::setlocale(LC_ALL, "");          // before, so UTF-8 is recognised
//   TerminalBackend terminal;            // NotATerminal: print what(), exit 1
//   run the program on it;
//   on any exception: terminal.Stop() first, then print the message and exit:
//     EndedBySignal e -> exit(e.ExitCode())  (128 + signal: 130 for Ctrl-C)
//
// Terminal modes: keys one at a time with signals on, echo off, and output
// sent as it is written (no output processing). Ctrl-C (SIGINT),
// Ctrl-\ (SIGQUIT), SIGTERM and SIGHUP end the program through EndedBySignal; Ctrl-Z
// (SIGTSTP) gives the terminal back, stops the program as a job, and on resume
// takes the terminal again and repaints the whole screen; where no shell could
// continue it (the program run in place of a shell), it is not stopped and
// repaints at once. Flow control (Ctrl-S, Ctrl-Q) stays as the user had it.
// Signals are acted on while the program waits for a key, which is where an
// interactive program spends its time.
//
// The grid is drawn at the terminal's top-left. A terminal smaller than 80 x 25
// shows a short notice instead, and keys typed blind meanwhile are dropped,
// until it is made large enough.

#include <termios.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "base/undo_stack.h"
#include "console/backend.h"
#include "terminal/frame_writer.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal_capabilities.h"

namespace basket {

// Standard input or output is not a terminal, or the terminal type is unknown:
// the program cannot run. what() says which, for standard error.
class NotATerminal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A signal that ends the program arrived while it waited for a key; a terminal
// that went away (end of input) counts as SIGHUP.
class EndedBySignal : public std::runtime_error {
 public:
  explicit EndedBySignal(int signal);
  [[nodiscard]] int Signal() const { return signal_; }
  [[nodiscard]] int ExitCode() const { return 128 + signal_; }

 private:
  int signal_;
};

class TerminalBackend : public Backend {
 public:
  // Throws NotATerminal before touching anything when there is no usable
  // terminal.
  TerminalBackend();
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // Sends what changed on the grid and the cursor since the last wait, in one
  // write, then sleeps in poll() until a key or a signal comes. Returns one
  // byte per call: a character, or 0 and on the next call the scan code.
  // Throws EndedBySignal.
  std::uint8_t ReadKey(const ScreenMemory& screen, const CursorState& cursor) override;
  void Beep() override;

  // Gives the terminal back as it was found. Safe to call more than once; the
  // destructor calls it too.
  void Stop();

 private:
  struct Size {
    int rows = 0;
    int columns = 0;
  };

  void WatchSignals();
  void ReadDescription();
  void TakeTerminal();
  void EnterProgramModes();
  void GiveTerminalBack();
  [[nodiscard]] std::string GivingBackBytes() const;

  void HandleSignals();
  void Suspend();
  void FollowTerminalSize();
  [[nodiscard]] Size MeasureTerminal() const;
  [[nodiscard]] bool TerminalTooSmall() const;

  void Show(const ScreenMemory& screen, const CursorState& cursor);
  [[nodiscard]] ScreenMemory SizeNotice() const;

  std::optional<std::uint8_t> NextKey();
  void WaitForInput();
  void ReadInput();

  UndoStack undo_;
  KeyDecoder decoder_;
  std::optional<std::uint8_t> pendingScanCode_;
  bool utf8_ = false;
  int wakeFd_ = -1;
  TerminalCapabilities capabilities_;
  termios foundModes_{};
  std::optional<FrameWriter> writer_;
  Size size_;
  // What taking the terminal sends before the first frame, in the same write.
  std::string takingOver_;
  // Whether anything has been sent since the terminal was taken.
  bool drawn_ = false;
  std::string frame_;
};

}  // namespace basket
