#pragma once
// Where the main menu stands on the 80 x 25 screen, shared by the end-to-end tests
// and the terminal benchmark. The banner is window 1 (columns 2..79, rows 2..11) and
// the menu window 2 (columns 23..57, rows 12..24); text inside a frame starts one
// cell in, so row r of the menu's text is screen row 12 + r and column c is screen
// column 23 + c.

#include "pty_session.h"

namespace basket::e2e::main_menu {

inline constexpr int kMenuLeft = 23;
inline constexpr int kMenuTop = 12;
inline constexpr int kMenuRight = 57;
inline constexpr int kMenuBottom = 24;
inline constexpr int kBannerLeft = 2;
inline constexpr int kBannerTop = 2;
inline constexpr int kBannerRight = 79;
inline constexpr int kBannerBottom = 11;

// Screen position of (column, row) of the menu window's text region.
[[nodiscard]] constexpr int MenuColumn(int column) { return kMenuLeft + column; }
[[nodiscard]] constexpr int MenuRow(int row) { return kMenuTop + row; }

// The prompt waits at column 24 of text row 10, just after "    Your Selection --> ".
inline constexpr int kPromptRow = MenuRow(10);        // 22
inline constexpr int kPromptColumn = MenuColumn(24);  // 47

// The menu is fully drawn: banner, title, prompt, and the cursor waiting after it.
[[nodiscard]] bool IsShown(const VirtualTerminal& screen);
bool WaitUntilShown(PtySession& session, milliseconds timeout = kPatience);

}  // namespace basket::e2e::main_menu
