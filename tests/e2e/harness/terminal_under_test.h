#pragma once
// The terminal the program is started on: TERM and the locale. An xterm-256color
// in a UTF-8 locale, unless BASKET_E2E_TERM or BASKET_E2E_LOCALE in the tests' own
// environment name another terminal description or locale, so that the same suite
// runs on each terminal the program serves (./test runs it on several). What a
// test expects to see may depend on the two, as it does for a user.

#include <string>

namespace basket::e2e {

struct TerminalSetting {
  std::string type;
  std::string locale;
  bool utf8 = true;             // the locale's character set is UTF-8
  bool alternateScreen = true;  // the terminal's description has one (smcup)
};

[[nodiscard]] const TerminalSetting& TerminalUnderTest();

}  // namespace basket::e2e
