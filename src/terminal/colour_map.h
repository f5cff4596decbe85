#pragma once
// How a cell's attribute byte becomes curses colours. The attribute holds PC
// colours (foreground bits 0-3, background bits 4-6, blink bit 7) in the PC's
// order: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light
// grey, and 8-15 their bright forms. Curses counts red as 1 and blue as 4, so
// the red and blue bits trade places on the way. Colour numbers here are the
// curses ones (COLOR_BLACK 0 ... COLOR_WHITE 7, 8-15 bright).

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
  // The colours drawn with pair 0. Curses puts the terminal back to pair 0
  // after every update, so text in these colours costs nothing to switch to
  // and from: given the colours of typed text, an echoed character is one
  // byte. Pair 0 is curses' white on black, which is light grey on black,
  // until it is given other colours.
  std::uint8_t restingAttribute = kLightGreyOnBlack;
  friend bool operator==(const ColourModel&, const ColourModel&) = default;
};

// The deepest colour the terminal's colours and pairs can carry in full: one
// pair for each colour combination, pair 0 among them.
[[nodiscard]] ColourModel ChooseColourModel(bool hasColours, int colours, int pairs,
                                            std::uint8_t restingAttribute);

// The curses colour of a PC colour 0-15 at the given depth.
[[nodiscard]] short CursesColourOf(int pcColour, ColourDepth depth);

struct CellStyle {
  short pair = 0;
  short foreground = 0;  // the pair's colours
  short background = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

// How to draw a cell of this attribute. The one function the pairs are set up
// from and the cells are drawn with, so the two cannot disagree.
[[nodiscard]] CellStyle StyleOf(std::uint8_t attribute, ColourModel model);

// Attributes 0 to 127 cover every colour combination (bit 7 only blinks).
inline constexpr int kColourAttributes = 128;

}  // namespace basket
