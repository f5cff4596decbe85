/*
 * Recognises the finished main menu by its cursor position, a few texts and two frame corners, and
 * hands that check to the session as the condition to wait for.
 */
#include "main_menu_screen.h"

namespace basket::e2e::main_menu {

bool IsShown(const VirtualTerminal& screen) {
  const CursorView cursor = screen.Cursor();
  return cursor.row == kPromptRow && cursor.column == kPromptColumn &&
         screen.Text(kMenuTop, 35, 11) == " MAIN MENU " &&
         screen.Text(kPromptRow, MenuColumn(1), 23) == "    Your Selection --> " &&
         screen.Text(kBannerBottom, kBannerLeft, 1) == "└" && screen.Text(kMenuBottom, kMenuRight, 1) == "┘" &&
         screen.Shows("Quillonworks");
}

bool WaitUntilShown(PtySession& session, milliseconds timeout) { return session.WaitUntil(IsShown, timeout); }

}  // namespace basket::e2e::main_menu
