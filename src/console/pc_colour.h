#pragma once
// The sixteen colours of the PC text display, numbered as its attribute byte
// holds them, and that byte: the foreground in bits 0-3, the background in
// bits 4-6, blink in bit 7. Colours 8 to 15 are the bright forms of 0 to 7
// (bit 3); a background is one of 0 to 7.

#include <cstdint>

namespace basket {

namespace pc {
inline constexpr std::uint8_t kBlack = 0;
inline constexpr std::uint8_t kBlue = 1;
inline constexpr std::uint8_t kGreen = 2;
inline constexpr std::uint8_t kCyan = 3;
inline constexpr std::uint8_t kRed = 4;
inline constexpr std::uint8_t kMagenta = 5;
inline constexpr std::uint8_t kBrown = 6;
inline constexpr std::uint8_t kLightGrey = 7;
inline constexpr std::uint8_t kDarkGrey = 8;
inline constexpr std::uint8_t kLightBlue = 9;
inline constexpr std::uint8_t kLightGreen = 10;
inline constexpr std::uint8_t kLightCyan = 11;
inline constexpr std::uint8_t kLightRed = 12;
inline constexpr std::uint8_t kLightMagenta = 13;
inline constexpr std::uint8_t kYellow = 14;
inline constexpr std::uint8_t kWhite = 15;
}  // namespace pc

inline constexpr std::uint8_t kBrightBit = 0x08;
inline constexpr std::uint8_t kBlinkBit = 0x80;

[[nodiscard]] constexpr std::uint8_t ForegroundOf(std::uint8_t attribute) {
  return static_cast<std::uint8_t>(attribute & 0x0F);
}
[[nodiscard]] constexpr std::uint8_t BackgroundOf(std::uint8_t attribute) {
  return static_cast<std::uint8_t>((attribute >> 4) & 0x07);
}

// The attribute byte of a foreground on a background: Fore + 16 x Back, taken
// modulo 256.
[[nodiscard]] constexpr std::uint8_t MakeAttr(std::uint8_t fore, std::uint8_t back) {
  return static_cast<std::uint8_t>(fore + 16 * back);
}

// The display's own colours: a fresh screen is blank in them.
inline constexpr std::uint8_t kLightGreyOnBlack = MakeAttr(pc::kLightGrey, pc::kBlack);

}  // namespace basket
