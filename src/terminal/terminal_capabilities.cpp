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

// Every capability the program reads, by its terminfo name. A capability left
// out of these tables stays empty, 0 or false, which the code reads as "the
// terminal lacks it": each member is named here once, so none is forgotten.
struct StringEntry {
  const char* name;
  std::string TerminalCapabilities::*member;
};
struct NumberEntry {
  const char* name;
  int TerminalCapabilities::*member;
};
struct FlagEntry {
  const char* name;
  bool TerminalCapabilities::*member;
};

using C = TerminalCapabilities;

constexpr StringEntry kStrings[] = {
    {"cup", &C::cursorAddress},
    {"hpa", &C::columnAddress},
    {"vpa", &C::rowAddress},
    {"home", &C::cursorHome},
    {"cr", &C::carriageReturn},
    {"cuf1", &C::cursorRight},
    {"cub1", &C::cursorLeft},
    {"cuu1", &C::cursorUp},
    {"cud1", &C::cursorDown},
    {"cuf", &C::cursorRightBy},
    {"cub", &C::cursorLeftBy},
    {"cuu", &C::cursorUpBy},
    {"cud", &C::cursorDownBy},
    {"clear", &C::clearScreen},
    {"el", &C::clearToLineEnd},
    {"setaf", &C::setForeground},
    {"setab", &C::setBackground},
    {"sgr0", &C::exitAttributes},
    {"op", &C::originalColours},
    {"bold", &C::enterBold},
    {"blink", &C::enterBlink},
    {"rev", &C::enterReverse},
    {"smacs", &C::enterLineDrawing},
    {"rmacs", &C::exitLineDrawing},
    {"enacs", &C::enableLineDrawing},
    {"acsc", &C::lineDrawingPairs},
    {"civis", &C::cursorInvisible},
    {"cnorm", &C::cursorNormal},
    {"csr", &C::scrollRegion},
    {"rmir", &C::exitInsertMode},
    {"smcup", &C::enterAlternateScreen},
    {"rmcup", &C::exitAlternateScreen},
    {"bel", &C::audibleBell},
};

constexpr NumberEntry kNumbers[] = {
    {"colors", &C::colours},
    {"pairs", &C::colourPairs},
    {"lines", &C::describedRows},
    {"cols", &C::describedColumns},
};

constexpr FlagEntry kFlags[] = {
    {"bce", &C::backColourErase},
    {"am", &C::autoMargins},
    {"xenl", &C::eatsNewlineAfterWrap},
};

// The capabilities of the description set up now.
TerminalCapabilities ReadCapabilities() {
  TerminalCapabilities capabilities;
  for (const StringEntry& entry : kStrings) capabilities.*entry.member = StringCapability(entry.name);
  for (const NumberEntry& entry : kNumbers) capabilities.*entry.member = NumberCapability(entry.name);
  for (const FlagEntry& entry : kFlags) capabilities.*entry.member = FlagCapability(entry.name);
  return capabilities;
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
