#include "terminal/terminal_capabilities.h"

#include <fcntl.h>
#include <unistd.h>

// term.h defines a macro for every capability name (lines, bell, ...), so it
// comes last and stays in this one file.
#include <curses.h>
#include <term.h>

namespace basket {

namespace {

// A padding delay written into a capability: $<, digits, an optional decimal point, * and /, >.
std::size_t PaddingLength(const std::string& text, std::size_t at) {
  if (text.compare(at, 2, "$<") != 0) return 0;
  const std::size_t close = text.find('>', at + 2);
  if (close == std::string::npos) return 0;
  for (std::size_t i = at + 2; i < close; ++i) {
    const char c = text[i];
    if ((c < '0' || c > '9') && c != '.' && c != '*' && c != '/') return 0;
  }
  return close + 1 - at;
}

std::string WithoutPadding(const std::string& text) {
  std::string result;
  for (std::size_t i = 0; i < text.size();) {
    if (const std::size_t padding = PaddingLength(text, i); padding > 0) {
      i += padding;
    } else {
      result += text[i++];
    }
  }
  return result;
}

std::string StringCapability(const char* name) {
  // tigetstr takes a char*, though it does not write to it.
  const char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return WithoutPadding(value);
}

int NumberCapability(const char* name) {
  const int value = tigetnum(const_cast<char*>(name));
  return value < 0 ? 0 : value;
}

bool FlagCapability(const char* name) { return tigetflag(const_cast<char*>(name)) > 0; }

// The capabilities of the description set up now.
TerminalCapabilities ReadCapabilities() {
  TerminalCapabilities c;
  c.cursorAddress = StringCapability("cup");
  c.columnAddress = StringCapability("hpa");
  c.rowAddress = StringCapability("vpa");
  c.cursorHome = StringCapability("home");
  c.carriageReturn = StringCapability("cr");
  c.cursorRight = StringCapability("cuf1");
  c.cursorLeft = StringCapability("cub1");
  c.cursorUp = StringCapability("cuu1");
  c.cursorDown = StringCapability("cud1");
  c.cursorRightBy = StringCapability("cuf");
  c.cursorLeftBy = StringCapability("cub");
  c.cursorUpBy = StringCapability("cuu");
  c.cursorDownBy = StringCapability("cud");
  c.clearScreen = StringCapability("clear");
  c.clearToLineEnd = StringCapability("el");
  c.repeatCharacter = StringCapability("rep");
  c.setForeground = StringCapability("setaf");
  c.setBackground = StringCapability("setab");
  c.exitAttributes = StringCapability("sgr0");
  c.originalColours = StringCapability("op");
  c.enterBold = StringCapability("bold");
  c.enterBlink = StringCapability("blink");
  c.enterReverse = StringCapability("rev");
  c.colours = NumberCapability("colors");
  c.colourPairs = NumberCapability("pairs");
  c.backColourErase = FlagCapability("bce");
  c.enterLineDrawing = StringCapability("smacs");
  c.exitLineDrawing = StringCapability("rmacs");
  c.enableLineDrawing = StringCapability("enacs");
  c.lineDrawingPairs = StringCapability("acsc");
  c.cursorInvisible = StringCapability("civis");
  c.cursorNormal = StringCapability("cnorm");
  c.scrollRegion = StringCapability("csr");
  c.exitInsertMode = StringCapability("rmir");
  c.enterAlternateScreen = StringCapability("smcup");
  c.exitAlternateScreen = StringCapability("rmcup");
  c.audibleBell = StringCapability("bel");
  c.autoMargins = FlagCapability("am");
  c.eatsNewlineAfterWrap = FlagCapability("xenl");
  c.describedRows = NumberCapability("lines");
  c.describedColumns = NumberCapability("cols");
  return c;
}

}  // namespace

std::optional<TerminalCapabilities> CapabilitiesOf(const std::string& type) {
  TERMINAL* const previous = cur_term;
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  int status = 0;
  const bool found = setupterm(type.c_str(), nowhere, &status) == OK;
  std::optional<TerminalCapabilities> capabilities;
  if (found) {
    capabilities = ReadCapabilities();
    del_curterm(cur_term);
  }
  set_curterm(previous);
  if (nowhere >= 0) close(nowhere);
  return capabilities;
}

std::string Expand(const std::string& capability, int first, int second) {
  if (capability.empty()) return {};
  const char* expanded = tiparm(capability.c_str(), first, second);
  return expanded == nullptr ? std::string() : std::string(expanded);
}

}  // namespace basket
