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
//     QuitAtSizeNotice -> exit(0)
//
// Terminal modes: keys one at a time with signals on, echo off, and output
// sent as it is written (no output processing). Ctrl-C (SIGINT),
// Ctrl-\ (SIGQUIT), SIGTERM and SIGHUP end the program through EndedBySignal,
// at the key wait or in a write they interrupt; Ctrl-Z (SIGTSTP) gives the
// terminal back, stops the program as a job, and on resume takes the terminal
// again and repaints the whole screen; where no shell could continue it (the
// program run in place of a shell), it is not stopped and repaints at once.
// Flow control (Ctrl-S, Ctrl-Q) stays as the user had it. A crash gives the
// terminal back too (crash_restore.h).
//
// What the back end changes on the terminal, and what gives it back (see
// GivingBackBytes in terminal_description.h):
// - the alternate screen (smcup): left (rmcup) on Stop and Ctrl-Z. A terminal
//   without one is cleared on Stop and the cursor put at the start of its last
//   row, so the last picture does not stay above the shell prompt.
// - the line modes: saved when the terminal is taken and set back as they
//   were; the crash handler sets the same saved modes.
// - the cursor's visibility (civis, cnorm): shown again (cnorm) on leaving.
// - attributes, colours and the line-drawing set (sgr0, setaf, setab, smacs):
//   reset (sgr0, rmacs) on leaving.
// - the scrolling region (csr) and insert mode (rmir): set to the terminal's
//   own defaults (the whole screen, insert off) when it is taken, so that the
//   frame writer's moves mean what they say; nothing to give back.
// - the keypad's application mode and the 8-bit meta mode (smm, xterm's
//   ESC[?1034h): never touched; keys are read as raw bytes anyway.
//
// The grid is drawn at the terminal's top-left. A terminal smaller than 80 x 25
// shows a notice instead, with its present size and the size needed, until it
// is made large enough, and then the screen as it was; keys typed meanwhile,
// typed blind, are dropped. Until the program's first screen (its main menu)
// has been shown, Q quits there (QuitAtSizeNotice); after that, while the
// user may be half-way through typing a list, no typed key does, and the
// notice says that Ctrl-C quits and what is then lost.

#include <termios.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "base/ending_signal.h"
#include "base/undo_stack.h"
#include "console/backend.h"
#include "terminal/frame_writer.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal_capabilities.h"
#include "terminal/terminal_description.h"

namespace basket {

// Q was pressed at the small-terminal notice: the user leaves the program as
// with the main menu's Q. main gives the terminal back and exits with 0.
class QuitAtSizeNotice : public std::runtime_error {
 public:
  QuitAtSizeNotice() : std::runtime_error("quit at the small-terminal notice") {}
};

class TerminalBackend : public Backend {
 public:
  // Throws NotATerminal before sending anything when there is no usable
  // terminal.
  TerminalBackend();
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // Sends what changed on the grid and the cursor since the last wait, in one
  // write, then sleeps in poll() until a key or a signal comes. Returns one
  // byte per call: a character, or 0 and on the next call the scan code.
  // Throws EndedBySignal, and QuitAtSizeNotice.
  std::uint8_t ReadKey(const ScreenMemory& screen, const CursorState& cursor) override;
  // Sends the frame as ReadKey does, then drops what the terminal had sent up
  // to then: the bytes still in the kernel, the keys decoded, a sequence or
  // character half received and the scan code of an extended key.
  void DropTypeAhead(const ScreenMemory& screen, const CursorState& cursor) override;
  // Sends the frame as ReadKey does (a signal that came meanwhile is dealt
  // with first, as there), and reads nothing.
  void Paint(const ScreenMemory& screen, const CursorState& cursor) override;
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
  void TakeTerminal();
  void EnterProgramModes();
  [[nodiscard]] std::string TakingOverBytes() const;
  void GiveTerminalBack();
  void ArmForCrash();

  // Throws std::logic_error once the terminal has been given back.
  void ExpectTerminalHeld() const;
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
  // The terminal's modes as the program found them.
  termios foundModes_{};
  std::optional<FrameWriter> writer_;
  Size size_;
  // Whether anything has been sent since the terminal was taken.
  bool drawn_ = false;
  // Whether the program's own screen has been shown at all.
  bool programShown_ = false;
  std::string frame_;
};

}  // namespace basket
