#pragma once
// What the program needs of the terminal's description (terminfo), and the
// bytes it sends to the terminal outside its frames, when it leaves.

#include <stdexcept>
#include <string>

#include "terminal/terminal_capabilities.h"

namespace basket {

// Standard input or output is not a terminal, or the terminal cannot show the
// program: its type is unknown, or it cannot place the cursor or clear the
// screen. what() says which, in one line for standard error.
class NotATerminal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the description of the terminal type that TERM names and throws
// NotATerminal unless it has cursor addressing (cup) and clearing (clear).
// Sends nothing.
[[nodiscard]] TerminalCapabilities RequireDrawableTerminal();

// Everything that gives the terminal back at once: attributes, colours and the
// line-drawing set reset, the cursor shown, and the main screen back. A
// terminal without an alternate screen would keep the program's last picture:
// it is cleared instead, and the cursor put at the start of its last row, as a
// shell would leave it. Made beforehand, so that a crash handler can send the
// same bytes without composing anything.
[[nodiscard]] std::string GivingBackBytes(const TerminalCapabilities& capabilities, int rows);

}  // namespace basket
