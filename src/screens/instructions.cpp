/*
 * Shows the instructions as two fixed pages, each held until the user presses Enter. The rows are
 * written from the top with no colour set here, so they take the one in force after ResetScreen.
 * Nothing wraps or scrolls the text on purpose: the pages fit only because their rows are kept
 * short and few enough.
 */
#include "screens/instructions.h"

#include <array>
#include <string>
#include <string_view>

#include "program_version.h"
#include "screens/window_layout.h"

namespace basket {

namespace {

// The first row of page one, which names the version.
std::string WelcomeRow() { return "    Welcome to Basketnavigator v" + std::string(kProgramVersion) + "!"; }

// One row of text per screen row from column 1 (page one below its welcome
// row), none wider than 79 characters, so nothing wraps. Trailing blanks and
// double blanks after full stops are part of the text.
constexpr std::array<std::string_view, 22> kPageOne = {
    "",
    "    Basketnavigator is meant for every shopper who keeps getting lost in the",
    "store, walking up and down the aisles in search of the items on the list and",
    "wishing for a road map of the place, or at least a list of the aisles where",
    "those items can be found.  Basketnavigator is a simple database designed with",
    "the shopper in mind.  You tell it which items you want to shop for and in",
    "which store you will be shopping, and it gives you back a listing of those",
    "items together with their aisle numbers.  That should make your life a great",
    "deal simpler.",
    "",
    "    To use Basketnavigator is really quite simply a matter of following the",
    "prompts at each screen and making choices from a menu system.  First you are ",
    "shown the Main Menu of Basketnavigator.  At this point you must decide what you",
    "wish to do with Basketnavigator:",
    "",
    "    1) Process a Shopping List -- this option allows you to enter a shopping ",
    "       list and receive the output of items and aisle numbers.",
    "",
    "    2) View a Current List -- this option allows you to view a current database",
    "",
    "    3) Edit a Current List -- this option will bring up the Edit Menu, allowing",
    "       you to Add, Change, or Delete an item from a current database.",
};

// The row count is part of the type: a tenth row does not compile until the 9 is raised, and a
// count above the rows given would add empty rows at the end.
constexpr std::array<std::string_view, 9> kPageTwo = {
    "    4) Create a New List -- this option allows you to create a new database to",
    "       work from.",
    "",
    "    After choosing one of the options, you will be prompted for the name of the",
    "DataFile you wish to work from.  This can be any name you choose for your",
    "database or enter Sample to view the example which should have been included ",
    "with this package.  You will have to choose Create a New List the first time ",
    "you wish to use Basketnavigator for your own database.  Beyond this, the ",
    "program will prompt you for specific entries depending on your choices.",
};

// The row count is a template parameter because the two pages are arrays of different sizes, and
// so of different types.
template <std::size_t Rows>
void ShowPage(Console& console, const std::array<std::string_view, Rows>& page) {
  for (std::string_view row : page) console.WriteLine(row);
  console.WaitForLine();
}

}  // namespace

void ShowInstructions(App& app) {
  ResetScreen(app);
  app.console.WriteLine(WelcomeRow());
  // The welcome row and these 22 rows fill rows 1 to 23 of the 25, and the wait for Enter is on
  // row 24. One more row would still fit; a second would scroll the welcome row off the top.
  ShowPage(app.console, kPageOne);
  // Page two is shorter than page one, so without this its nine rows would follow below the first
  // page and scroll it.
  app.console.Clear();
  ShowPage(app.console, kPageTwo);
}

}  // namespace basket
