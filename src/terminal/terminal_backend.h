#pragma once
// The back end on the user's terminal, through ncursesw. It takes the terminal
// over when built and gives it back exactly as it found it (main screen, modes,
// cursor, signal handlers) when stopped, whatever the way out.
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
// Terminal modes: cbreak with signals on and echo off. Ctrl-C (SIGINT),
// Ctrl-\ (SIGQUIT), SIGTERM and SIGHUP end the program through EndedBySignal,
// at the key wait or in a write they interrupt; Ctrl-Z (SIGTSTP) gives the
// terminal back, stops the program as a job, and on resume takes the terminal
// again and repaints the whole screen; where no shell could continue it (the
// program run in place of a shell), it is not stopped and repaints at once.
// Flow control (Ctrl-S, Ctrl-Q) stays as the user had it. A crash gives the
// terminal back too (crash_restore.h).
//
// What the back end changes on the terminal, and what gives it back:
// - the alternate screen (smcup): curses leaves it (rmcup) on Stop and Ctrl-Z.
//   A terminal without one is cleared on Stop and the cursor put at the start
//   of its last row, so the last picture does not stay above the shell prompt.
// - the line modes (cbreak, noecho, nonl): curses saves the modes when it
//   starts and sets them back (endwin); the crash handler sets the same saved
//   modes.
// - the cursor's visibility (civis, cnorm): shown again (cnorm) on leaving.
// - attributes and colours (sgr0, setaf, setab): reset (sgr0, op) on leaving.
// - the scrolling region (csr), insert mode (rmir) and automatic margins
//   (smam): curses puts the terminal's own defaults when it starts (the whole
//   screen, insert off, margins on); nothing to give back.
// - the keypad's application mode: never turned on (keypad FALSE); curses
//   sends its "off" form (rmkx) on start and on leaving, the terminal's default.
// - the 8-bit meta mode (smm, xterm's ESC[?1034h): never touched, since meta()
//   is not called; keys are read as raw bytes anyway.
//
// Colours: see colour_map.h. The terminal rests between updates in the colours
// of typed text (yellow on black), so that echoing a typed character costs one
// byte instead of some twenty-five; the blank cells beyond the grid show them.
//
// The grid is drawn at the terminal's top-left. A terminal smaller than 80 x 25
// shows a notice instead, with its present size and the size needed, until it
// is made large enough; meanwhile Q quits (QuitAtSizeNotice) and other keys,
// typed blind, are dropped.

#include <termios.h>

#include <cstdint>
#include <optional>
#include <stdexcept>

#include "base/ending_signal.h"
#include "base/undo_stack.h"
#include "console/backend.h"
#include "console/pc_colour.h"
#include "terminal/colour_map.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal_description.h"

namespace basket {

// Q was pressed at the small-terminal notice: the user leaves the program as
// with the main menu's Q. main gives the terminal back and exits with 0.
class QuitAtSizeNotice : public std::runtime_error {
 public:
  QuitAtSizeNotice() : std::runtime_error("quit at the small-terminal notice") {}
};

// The colours the program echoes typing in.
inline constexpr std::uint8_t kTypedTextAttribute = MakeAttr(pc::kYellow, pc::kBlack);

class TerminalBackend : public Backend {
 public:
  // Throws NotATerminal before sending anything when there is no usable
  // terminal. restingAttribute: the colours the terminal is left in between
  // updates, best those drawn most often one character at a time.
  explicit TerminalBackend(std::uint8_t restingAttribute = kTypedTextAttribute);
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // Paints the grid and the cursor (ncurses sends only what changed since the
  // last wait), then sleeps in poll() until a key or a signal comes. Returns one
  // byte per call: a character, or 0 and on the next call the scan code.
  // Throws EndedBySignal, and QuitAtSizeNotice.
  std::uint8_t ReadKey(const ScreenMemory& screen, const CursorState& cursor) override;
  void Beep() override;

  // Gives the terminal back as it was found. Safe to call more than once; the
  // destructor calls it too.
  void Stop();

 private:
  void WatchSignals();
  void OpenScreen();
  void ArmForCrash();
  void SetModes();
  void SetUpColours(std::uint8_t restingAttribute);

  void HandleSignals();
  void Suspend();
  void FollowTerminalSize();
  [[nodiscard]] bool TerminalTooSmall() const;

  void Show(const ScreenMemory& screen, const CursorState& cursor);
  void ShowSizeNotice();
  void PaintCells(const ScreenMemory& screen);
  void PaintCell(int column, int row, Cell cell);

  std::optional<std::uint8_t> NextKey();
  void WaitForInput();
  void ReadInput();

  UndoStack undo_;
  KeyDecoder decoder_;
  std::optional<std::uint8_t> pendingScanCode_;
  ColourModel colours_;
  bool utf8_ = false;
  int wakeFd_ = -1;
  // The terminal's modes as the program found them.
  termios foundModes_{};
};

}  // namespace basket
