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
//
// Terminal modes: cbreak with signals on and echo off. Ctrl-C (SIGINT),
// Ctrl-\ (SIGQUIT), SIGTERM and SIGHUP end the program through EndedBySignal; Ctrl-Z
// (SIGTSTP) gives the terminal back, stops the program as a job, and on resume
// takes the terminal again and repaints the whole screen; where no shell could
// continue it (the program run in place of a shell), it is not stopped and
// repaints at once. Flow control (Ctrl-S, Ctrl-Q)
// stays as the user had it. Signals are acted on while the program waits for a
// key, which is where an interactive program spends its time.
//
// Colours: see colour_map.h. The terminal rests between updates in the colours
// of typed text (yellow on black), so that echoing a typed character costs one
// byte instead of some twenty-five; the blank cells beyond the grid show them.
//
// The grid is drawn at the terminal's top-left. A terminal smaller than 80 x 25
// shows a short notice instead, and keys typed blind meanwhile are dropped,
// until it is made large enough.

#include <cstdint>
#include <optional>
#include <stdexcept>

#include "base/undo_stack.h"
#include "console/backend.h"
#include "console/pc_colour.h"
#include "terminal/colour_map.h"
#include "terminal/key_decoder.h"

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

// The colours the program echoes typing in.
inline constexpr std::uint8_t kTypedTextAttribute = MakeAttr(pc::kYellow, pc::kBlack);

class TerminalBackend : public Backend {
 public:
  // Throws NotATerminal before touching anything when there is no usable
  // terminal. restingAttribute: the colours the terminal is left in between
  // updates, best those drawn most often one character at a time.
  explicit TerminalBackend(std::uint8_t restingAttribute = kTypedTextAttribute);
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // Paints the grid and the cursor (ncurses sends only what changed since the
  // last wait), then sleeps in poll() until a key or a signal comes. Returns one
  // byte per call: a character, or 0 and on the next call the scan code.
  // Throws EndedBySignal.
  std::uint8_t ReadKey(const ScreenMemory& screen, const CursorState& cursor) override;
  void Beep() override;

  // Gives the terminal back as it was found. Safe to call more than once; the
  // destructor calls it too.
  void Stop();

 private:
  void WatchSignals();
  void OpenScreen();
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
};

}  // namespace basket
