#pragma once
// What the terminal description (terminfo, through ncursesw) says the terminal
// can do, read once in one place: the strings the terminal back end sends and
// the numbers and flags that decide how. Every string is as the description
// has it less its padding ($<...>, which no terminal of today needs), and
// empty where the terminal lacks it. Parameterised strings are expanded with
// Expand.
//
// These are all the capabilities the program uses, and it sends nothing that
// is not among them. One that descriptions offer is left out on purpose:
// repeating a character (rep, CSI n b). Many terminals that answer to xterm's
// name, and are given its description, lack it or repeat only ASCII
// characters (tmux, mosh, older PuTTY, VTE and iTerm2 releases, terminal
// emulator libraries), so a repeated line piece would leave the frames of
// every window broken; curses itself sends no rep in a UTF-8 locale for that
// reason. A frame's lines are written out in full instead.

#include <optional>
#include <string>

namespace basket {

struct TerminalCapabilities {
  // Moving the cursor.
  std::string cursorAddress;   // cup: row, column (from 0)
  std::string columnAddress;   // hpa: column
  std::string rowAddress;      // vpa: row
  std::string cursorHome;      // home
  std::string carriageReturn;  // cr
  std::string cursorRight;     // cuf1
  std::string cursorLeft;      // cub1
  std::string cursorUp;        // cuu1
  std::string cursorDown;      // cud1
  std::string cursorRightBy;   // cuf: count
  std::string cursorLeftBy;    // cub: count
  std::string cursorUpBy;      // cuu: count
  std::string cursorDownBy;    // cud: count

  // Clearing.
  std::string clearScreen;     // clear: blanks everything, cursor home
  std::string clearToLineEnd;  // el

  // Colours and attributes.
  std::string setForeground;     // setaf: colour
  std::string setBackground;     // setab: colour
  std::string exitAttributes;    // sgr0: every attribute off (on most terminals the colours too)
  std::string originalColours;   // op: the terminal's own colours
  std::string enterBold;         // bold
  std::string enterBlink;        // blink
  std::string enterReverse;      // rev
  int colours = 0;               // colors
  int colourPairs = 0;           // pairs
  bool backColourErase = false;  // bce: erasing paints the current background

  // Line drawing outside UTF-8.
  std::string enterLineDrawing;   // smacs
  std::string exitLineDrawing;    // rmacs
  std::string enableLineDrawing;  // enacs
  std::string lineDrawingPairs;   // acsc: pairs of a VT100 line character and the terminal's own

  // The cursor, the screen, the bell.
  std::string cursorInvisible;        // civis
  std::string cursorNormal;           // cnorm
  std::string scrollRegion;           // csr: top row, bottom row
  std::string exitInsertMode;         // rmir
  std::string enterAlternateScreen;   // smcup
  std::string exitAlternateScreen;    // rmcup
  std::string audibleBell;            // bel
  bool autoMargins = false;           // am: writing the last column wraps
  bool eatsNewlineAfterWrap = false;  // xenl: the wrap waits for the next character
  int describedRows = 0;              // lines and cols, for a terminal that cannot tell its size
  int describedColumns = 0;
};

// The capabilities of the named terminal type, from the description library,
// without setting anything up for good: none when the type is unknown. Sends
// nothing.
[[nodiscard]] std::optional<TerminalCapabilities> CapabilitiesOf(const std::string& type);

// The bytes a parameterised string sends for the parameters; empty for an
// empty string.
[[nodiscard]] std::string Expand(const std::string& capability, int first, int second = 0);

}  // namespace basket
