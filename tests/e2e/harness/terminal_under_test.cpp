/*
 * Works out once which terminal type and locale the tests use, and what follows from them: whether
 * text is UTF-8 and whether there is an alternate screen.
 */
#include "terminal_under_test.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

#include "terminal/terminal_capabilities.h"

namespace basket::e2e {

namespace {

std::string FromEnvironment(const char* name, const char* otherwise) {
  const char* value = std::getenv(name);
  // A variable set to nothing counts as unset.
  return value != nullptr && *value != '\0' ? value : otherwise;
}

bool NamesUtf8(std::string locale) {
  std::transform(locale.begin(), locale.end(), locale.begin(), [](unsigned char c) { return std::tolower(c); });
  return locale.find("utf-8") != std::string::npos || locale.find("utf8") != std::string::npos;
}

TerminalSetting Read() {
  TerminalSetting setting{.type = FromEnvironment("BASKET_E2E_TERM", "xterm-256color"),
                          .locale = FromEnvironment("BASKET_E2E_LOCALE", "C.UTF-8")};
  setting.utf8 = NamesUtf8(setting.locale);
  const std::optional<TerminalCapabilities> capabilities = CapabilitiesOf(setting.type);
  // A type without known capabilities counts as having no alternate screen.
  setting.alternateScreen = capabilities && !capabilities->enterAlternateScreen.empty();
  return setting;
}

}  // namespace

const TerminalSetting& TerminalUnderTest() {
  // Read at the first call and kept, so later changes to the environment have no effect.
  static const TerminalSetting setting = Read();
  return setting;
}

}  // namespace basket::e2e
