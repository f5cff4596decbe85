#include "terminal/terminal_description.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <vector>

// curses.h defines function-like macros (erase, move, clear ...), so it comes
// last and stays out of the headers.
#include <curses.h>
#include <term.h>

namespace basket {

namespace {

std::string TerminalName() {
  const char* type = std::getenv("TERM");
  return type == nullptr ? std::string() : std::string(type);
}

// A string capability of the terminal set up now, or none.
const char* Capability(const char* name) {
  // tigetstr takes a char*, though it does not write to it.
  char* value = tigetstr(const_cast<char*>(name));
  return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

// What tputs sends goes to this text instead of the terminal.
std::string* expanding = nullptr;

int AppendToExpansion(int byte) {
  expanding->push_back(static_cast<char>(byte));
  return byte;
}

// The bytes that a capability sends, delays stripped; nothing when it is absent.
void Append(std::string& bytes, const char* capability) {
  if (capability == nullptr) return;
  expanding = &bytes;
  tputs(capability, 1, AppendToExpansion);
  expanding = nullptr;
}

bool HasAlternateScreen() { return Capability("smcup") != nullptr; }

}  // namespace

void RequireDrawableTerminal() {
  const std::string name = TerminalName();
  if (name.empty()) throw NotATerminal("the terminal type is not set (TERM)");
  int status = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
    throw NotATerminal("the terminal type \"" + name + "\" is not known");
  }
  std::vector<std::string_view> missing;
  if (Capability("cup") == nullptr) missing.emplace_back("cursor addressing (cup)");
  if (Capability("clear") == nullptr) missing.emplace_back("clearing the screen (clear)");
  del_curterm(cur_term);
  if (missing.empty()) return;
  std::string message = "the terminal type \"" + name + "\" lacks ";
  for (std::size_t i = 0; i < missing.size(); ++i) {
    if (i > 0) message += " and ";
    message += missing[i];
  }
  throw NotATerminal(message + ", which the screen needs");
}

std::string ClearingForTheShell(int rows) {
  std::string bytes;
  if (HasAlternateScreen()) return bytes;
  Append(bytes, Capability("clear"));
  // Both are there: RequireDrawableTerminal has seen to it.
  Append(bytes, tiparm(Capability("cup"), rows - 1, 0));
  return bytes;
}

std::string RestoringAfterCrash(int rows) {
  std::string bytes;
  Append(bytes, Capability("sgr0"));
  Append(bytes, Capability("op"));
  Append(bytes, Capability("cnorm"));
  if (HasAlternateScreen()) {
    Append(bytes, Capability("rmcup"));
  } else {
    bytes += ClearingForTheShell(rows);
  }
  return bytes;
}

}  // namespace basket
