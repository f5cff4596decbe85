// What gives the terminal back, as bytes. The terminal in memory the other
// tests read back shows the cursor again by itself when the alternate screen
// is left, which real terminals need not do: so these hold the bytes.

#include "terminal/terminal_description.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>


namespace basket {
namespace {

struct GivenBack {
  const char* type;
  bool alternateScreen;
};

void PrintTo(const GivenBack& each, std::ostream* out) { *out << each.type; }

class GivingBack : public ::testing::TestWithParam<GivenBack> {};

TEST_P(GivingBack, ShowsTheCursorResetsTheRenditionAndLeavesTheScreen) {
  const std::optional<TerminalCapabilities> capabilities = CapabilitiesOf(GetParam().type);
  ASSERT_TRUE(capabilities.has_value()) << GetParam().type;
  const std::string bytes = GivingBackBytes(*capabilities, 25);
  ASSERT_FALSE(capabilities->cursorNormal.empty());
  EXPECT_NE(bytes.find(capabilities->cursorNormal), std::string::npos) << "the cursor shown (cnorm)";
  EXPECT_NE(bytes.find(capabilities->exitAttributes), std::string::npos) << "the attributes reset (sgr0)";
  if (GetParam().alternateScreen) {
    EXPECT_TRUE(bytes.ends_with(capabilities->exitAlternateScreen)) << "the main screen back, last (rmcup)";
  } else {
    EXPECT_TRUE(bytes.ends_with(capabilities->clearScreen + Expand(capabilities->cursorAddress, 24, 0)))
        << "cleared, the cursor at the start of the last row";
  }
}

INSTANTIATE_TEST_SUITE_P(Terminals, GivingBack,
                         ::testing::Values(GivenBack{"xterm-256color", true}, GivenBack{"xterm", true},
                                           GivenBack{"linux", false}),
                         [](const auto& each) {
                           std::string label = each.param.type;
                           for (char& c : label) c = c == '-' ? '_' : c;
                           return label;
                         });

}  // namespace
}  // namespace basket
