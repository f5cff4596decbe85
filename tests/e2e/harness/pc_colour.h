#pragma once
// The sixteen colours of the PC text display, in its own order, and how they sit in
// a terminal's palette: the terminal counts red as 1 and blue as 4, the PC the other
// way round, so the two orders differ by swapping bits 0 and 2.

#include <string_view>

namespace basket::e2e {

namespace pc {
inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kGreen = 2;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kMagenta = 5;
inline constexpr int kBrown = 6;
inline constexpr int kLightGrey = 7;
inline constexpr int kDarkGrey = 8;
inline constexpr int kLightBlue = 9;
inline constexpr int kLightGreen = 10;
inline constexpr int kLightCyan = 11;
inline constexpr int kLightRed = 12;
inline constexpr int kLightMagenta = 13;
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;
}  // namespace pc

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
