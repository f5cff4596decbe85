#pragma once
// How a cell's attribute byte becomes terminal colours. The attribute holds PC
// colours (foreground bits 0-3, background bits 4-6, blink bit 7) in the PC's
// order: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light
// grey, and 8-15 their bright forms. Terminals count red as 1 and blue as 4,
// so the red and blue bits trade places on the way. Colour numbers here are
// the terminal's, as setaf and setab take them (0 black ... 7 white, 8-15
// bright).

#include <cstdint>

#include "console/pc_colour.h"

namespace basket {

enum class ColourDepth : std::uint8_t {
  kNone,     // no colour: reverse video for a coloured background, bold for bright
  kEight,    // eight colours: the bright half of the foregrounds as bold
  kSixteen,  // sixteen or more: true bright foregrounds
};

// What the terminal can show, decided once at start.
struct ColourModel {
  ColourDepth depth = ColourDepth::kNone;
  friend bool operator==(const ColourModel&, const ColourModel&) = default;
};

// The deepest colour the terminal's colours and pairs can carry in full: a
// pair for each colour combination the depth tells apart.
[[nodiscard]] ColourModel ChooseColourModel(bool hasColours, int colours, int pairs);

// The terminal colour of a PC colour 0-15 at the given depth.
[[nodiscard]] short TerminalColourOf(int pcColour, ColourDepth depth);

struct CellStyle {
  short foreground = 0;  // terminal colours; 0 at depth kNone
  short background = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

// How to draw a cell of this attribute.
[[nodiscard]] CellStyle StyleOf(std::uint8_t attribute, ColourModel model);

}  // namespace basket
