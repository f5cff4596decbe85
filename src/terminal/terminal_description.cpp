/*
 * Turns TERM into a set of capabilities fit for drawing, or an exception that says what is wrong,
 * and composes from such a set the bytes that hand the terminal back.
 */
#include "terminal/terminal_description.h"

#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

namespace basket {

TerminalCapabilities RequireDrawableTerminal() {
  const char* type = std::getenv("TERM");
  const std::string name = type == nullptr ? std::string() : std::string(type);
  if (name.empty()) throw NotATerminal("the terminal type is not set (TERM)");
  std::optional<TerminalCapabilities> capabilities = CapabilitiesOf(name);
  if (!capabilities) throw NotATerminal("the terminal type \"" + name + "\" is not known");
  // Both gaps are collected before throwing, so one message can name them together.
  std::vector<std::string_view> missing;
  if (capabilities->cursorAddress.empty()) missing.emplace_back("cursor addressing (cup)");
  if (capabilities->clearScreen.empty()) missing.emplace_back("clearing the screen (clear)");
  if (missing.empty()) return *std::move(capabilities);
  std::string message = "the terminal type \"" + name + "\" lacks ";
  for (std::size_t i = 0; i < missing.size(); ++i) {
    if (i > 0) message += " and ";
    message += missing[i];
  }
  throw NotATerminal(message + ", which the screen needs");
}

std::string GivingBackBytes(const TerminalCapabilities& capabilities, int rows) {
  std::string bytes = capabilities.exitAttributes + capabilities.originalColours;
  // The reset string may already end line drawing, so rmacs is added only when sgr0 does not
  // contain it; an empty rmacs counts as found and adds nothing.
  if (capabilities.exitAttributes.find(capabilities.exitLineDrawing) == std::string::npos) {
    bytes += capabilities.exitLineDrawing;
  }
  bytes += capabilities.cursorNormal;
  // Without an alternate screen the cursor goes to rows - 1, since cup counts from 0: 23 for 24
  // rows.
  if (!capabilities.enterAlternateScreen.empty()) return bytes + capabilities.exitAlternateScreen;
  // Both are there: RequireDrawableTerminal has seen to it.
  return bytes + capabilities.clearScreen + Expand(capabilities.cursorAddress, rows - 1, 0);
}

}  // namespace basket
