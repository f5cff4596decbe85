#pragma once
// Terminal descriptions for the terminal layer's tests: a fake one written out
// here, an xterm in all but name, so that a test can state the bytes it
// expects; a bare one with only what the screen needs, which makes every
// shortcut unavailable; and the real descriptions of the terminals the program
// is run on, read from the system's terminfo.

#include <string>
#include <vector>

#include "terminal/terminal_capabilities.h"

namespace basket::testing {

[[nodiscard]] inline TerminalCapabilities FakeDescription() {
  TerminalCapabilities c;
  c.cursorAddress = "\x1b[%i%p1%d;%p2%dH";
  c.columnAddress = "\x1b[%i%p1%dG";
  c.rowAddress = "\x1b[%i%p1%dd";
  c.cursorHome = "\x1b[H";
  c.carriageReturn = "\r";
  c.cursorRight = "\x1b[C";
  c.cursorLeft = "\b";
  c.cursorUp = "\x1b[A";
  c.cursorDown = "\n";
  c.cursorRightBy = "\x1b[%p1%dC";
  c.cursorLeftBy = "\x1b[%p1%dD";
  c.cursorUpBy = "\x1b[%p1%dA";
  c.cursorDownBy = "\x1b[%p1%dB";
  c.clearScreen = "\x1b[H\x1b[2J";
  c.clearToLineEnd = "\x1b[K";
  c.setForeground = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  c.setBackground = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  c.exitAttributes = "\x1b(B\x1b[m";
  c.originalColours = "\x1b[39;49m";
  c.enterBold = "\x1b[1m";
  c.enterBlink = "\x1b[5m";
  c.enterReverse = "\x1b[7m";
  c.colours = 256;
  c.colourPairs = 65536;
  c.backColourErase = true;
  c.enterLineDrawing = "\x1b(0";
  c.exitLineDrawing = "\x1b(B";
  c.lineDrawingPairs = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  c.cursorInvisible = "\x1b[?25l";
  c.cursorNormal = "\x1b[?12l\x1b[?25h";
  c.enterAlternateScreen = "\x1b[?1049h";
  c.exitAlternateScreen = "\x1b[?1049l";
  c.audibleBell = "\a";
  c.autoMargins = true;
  c.eatsNewlineAfterWrap = true;
  return c;
}

// Addressing, clearing and eight colours, nothing else; and a terminal that
// wraps as soon as its last column is written.
[[nodiscard]] inline TerminalCapabilities BareDescription() {
  TerminalCapabilities c;
  c.cursorAddress = "\x1b[%i%p1%d;%p2%dH";
  c.clearScreen = "\x1b[H\x1b[J";
  c.setForeground = "\x1b[3%p1%dm";
  c.setBackground = "\x1b[4%p1%dm";
  c.exitAttributes = "\x1b[m";
  c.enterBold = "\x1b[1m";
  c.colours = 8;
  c.colourPairs = 64;
  c.cursorInvisible = "\x1b[?25l";
  c.cursorNormal = "\x1b[?25h";
  c.autoMargins = true;
  return c;
}

// The terminal types the end-to-end tests run on, and one without colours.
inline const std::vector<std::string> kRealTerminalTypes = {"xterm-256color", "xterm", "linux", "vt100"};

}  // namespace basket::testing
