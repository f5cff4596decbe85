#pragma once
// The banner and the main menu: one pass shows both, waits for a choice and
// runs it.

#include <array>
#include <string>

#include "screens/app.h"

namespace basket {

inline constexpr std::size_t kLogoWidth = 75;

// The three rows of the program's name in block letters.
[[nodiscard]] const std::array<std::string, 3>& LogoLines();

void MainMenu(App& app);

}  // namespace basket
