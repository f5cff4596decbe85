#pragma once
// How the sixteen colours of the PC text display (the program's own names for
// them, pc::kBlack to pc::kWhite) sit in a terminal's palette: the terminal counts
// red as 1 and blue as 4, the PC the other way round, so the two orders differ by
// swapping bits 0 and 2.

#include <string_view>

#include "console/pc_colour.h"

namespace basket::e2e {

// Palette index 0..15 of a terminal to the PC colour it shows, and back (the
// mapping is its own inverse).
[[nodiscard]] constexpr int PcColourOfPaletteIndex(int index) {
  return (index & 0b1010) | ((index & 0b0001) << 2) | ((index & 0b0100) >> 2);
}

[[nodiscard]] constexpr std::string_view PcColourName(int colour) {
  constexpr std::string_view kNames[] = {
      "black",     "blue",       "green",      "cyan",       "red",       "magenta",
      "brown",     "light grey", "dark grey",  "light blue", "light green", "light cyan",
      "light red", "light magenta", "yellow",  "white"};
  return colour >= 0 && colour < 16 ? kNames[colour] : "not a PC colour";
}

}  // namespace basket::e2e
