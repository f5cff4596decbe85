#include "screens/main_menu.h"

#include <string_view>

#include "console/key_choice.h"
#include "console/pc_colour.h"
#include "program_version.h"
#include "screens/coloured_text.h"
#include "screens/instructions.h"
#include "screens/store_selection.h"
#include "screens/window_layout.h"

namespace basket {

namespace {

// The block letters are drawn with double vertical and single horizontal
// strokes. In the shapes below each stroke or joint has a stand-in character:
//   |  vertical          -  horizontal
//   r  top-left corner   7  top-right corner
//   L  bottom-left       J  bottom-right
//   T  stroke going down U  stroke coming up
//   E  stroke with a bar to the right    3  stroke with a bar to the left
struct Stroke {
  char standIn;
  char glyph;
};
constexpr std::array<Stroke, 10> kStrokes = {{
    {'|', '\xBA'},
    {'-', '\xC4'},
    {'r', '\xD6'},
    {'7', '\xB7'},
    {'L', '\xD3'},
    {'J', '\xBD'},
    {'T', '\xD2'},
    {'U', '\xD0'},
    {'E', '\xC7'},
    {'3', '\xB6'},
}};

struct Letter {
  std::array<std::string_view, 3> rows;
};

constexpr Letter kB{{"T--7", "E--3", "U--J"}};
constexpr Letter kA{{"r--7", "E--3", "U  U"}};
constexpr Letter kS{{"r---", "L--7", "---J"}};
constexpr Letter kK{{"T  r", "E--J", "U  L"}};
constexpr Letter kE{{"r---", "E-- ", "L---"}};
constexpr Letter kT{{"-T-", " | ", " U "}};
constexpr Letter kN{{"r--7", "|  |", "U  U"}};
constexpr Letter kV{{"T  T", "|  |", "L--J"}};
constexpr Letter kI{{"T", "|", "U"}};
constexpr Letter kG{{"r---", "| -7", "L--J"}};
constexpr Letter kO{{"r--7", "|  |", "L--J"}};
constexpr Letter kR{{"r--7", "E--J", "U  L"}};

constexpr std::array<const Letter*, 15> kName = {&kB, &kA, &kS, &kK, &kE, &kT, &kN, &kA,
                                                 &kV, &kI, &kG, &kA, &kT, &kO, &kR};

char GlyphOf(char standIn) {
  for (const Stroke& stroke : kStrokes) {
    if (stroke.standIn == standIn) return stroke.glyph;
  }
  return ' ';
}

// Letters one blank apart, the word centred in the logo's width.
std::array<std::string, 3> ComposeLogo() {
  std::array<std::string, 3> lines;
  for (std::size_t row = 0; row < lines.size(); ++row) {
    std::string word;
    for (const Letter* letter : kName) {
      if (!word.empty()) word += ' ';
      for (char c : letter->rows[row]) word += GlyphOf(c);
    }
    const std::size_t left = (kLogoWidth - word.size()) / 2;
    lines[row] = std::string(left, ' ') + word + std::string(kLogoWidth - left - word.size(), ' ');
  }
  return lines;
}

void WriteBanner(App& app) {
  Console& console = app.console;
  app.windows.OpenWindow(WinBanner);
  for (const std::string& line : LogoLines()) console.WriteLine(line);
  console.WriteLine();
  WritePieces(console, {{pc::kWhite, "                               Version : "}, {pc::kYellow, kProgramVersion}});
  console.WriteLine();
  console.SetColour(pc::kLightRed);
  console.WriteLine("                               Quillonworks");
}

void WriteMenu(App& app) {
  Console& console = app.console;
  app.windows.OpenWindow(WinMainMenu);
  console.WriteLine();
  WriteChoice(console, "    1. ", pc::kYellow, "Process", " Shopping List");
  WriteChoice(console, "    2. ", pc::kYellow, "View", " a Current List");
  WriteChoice(console, "    3. ", pc::kYellow, "Edit", " a Current List");
  WriteChoice(console, "    4. ", pc::kYellow, "Create", " a New List");
  console.WriteLine();
  WriteChoice(console, "    I. ", pc::kLightGreen, "Instructions", "");
  WriteChoice(console, "    Q. ", pc::kLightRed, "Quit", " Basketnavigator ");
  console.WriteLine();
  console.Write("    Your Selection --> ");
}

// The cursor waits just after the prompt; keys that are not offered leave it there.
char ReadChoice(Console& console) {
  console.GoTo(24, 10);
  return ReadKeyAmong(console, "1234IQ");
}

}  // namespace

const std::array<std::string, 3>& LogoLines() {
  static const std::array<std::string, 3> lines = ComposeLogo();
  return lines;
}

void MainMenu(App& app) {
  ResetScreen(app);
  WriteBanner(app);
  WriteMenu(app);
  const char choice = ReadChoice(app.console);
  if (choice == 'I') {
    ShowInstructions(app);
  } else if (choice == 'Q') {
    app.Quit = true;
  } else {
    SelectDataFile(app, choice);
  }
  app.windows.CloseWindow(WinBanner);
  app.windows.CloseWindow(WinMainMenu);
}

}  // namespace basket
