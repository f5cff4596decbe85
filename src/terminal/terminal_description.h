#pragma once
// What the program needs of the terminal's description (terminfo), and the
// bytes it sends to the terminal outside curses' painting, when it leaves.

#include <stdexcept>
#include <string>

namespace basket {

// Standard input or output is not a terminal, or the terminal cannot show the
// program: its type is unknown, or it cannot place the cursor or clear the
// screen. what() says which, in one line for standard error.
class NotATerminal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the description of the terminal on standard output (TERM) and throws
// NotATerminal unless it has cursor addressing (cup) and clearing (clear).
// Sends nothing to the terminal.
void RequireDrawableTerminal();

// The rest needs curses' terminal to be set up.

// A terminal without an alternate screen keeps the program's last picture
// after curses has left: these bytes clear it and put the cursor at the start
// of its last row, as a shell would leave it. Empty for a terminal with one.
[[nodiscard]] std::string ClearingForTheShell(int rows);

// Everything that gives the terminal back at once, for a crash that leaves no
// time for curses: attributes and colours reset, the cursor shown, and the
// main screen back (or the screen cleared).
[[nodiscard]] std::string RestoringAfterCrash(int rows);

}  // namespace basket
