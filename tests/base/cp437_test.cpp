#include "base/cp437.h"

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cstdint>
#include <cwchar>
#include <cwctype>
#include <cstdio>
#include <string>

namespace basket {
namespace {

using cp437::LineDrawing;

std::string Hex(int code) {
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "0x%02X", code);
  return text.data();
}

// Coming back unchanged also proves that no two of the codes 1 to 255 share a glyph. The loop
// starts at 1 because code 0 gives a blank, which comes back as 0x20.
TEST(Cp437TableTest, EveryCodeButNulComesBackFromItsOwnGlyph) {
  for (int code = 1; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    EXPECT_EQ(cp437::FromUnicode(cp437::ToUnicode(byte)), byte) << Hex(code);
  }
  // NUL only shows as a blank; a typed blank is the space.
  EXPECT_EQ(cp437::ToUnicode(0x00), U' ');
  EXPECT_EQ(cp437::FromUnicode(U' '), 0x20);
}

TEST(Cp437TableTest, AsciiIsItself) {
  for (int code = 0x20; code < 0x7F; ++code) {
    EXPECT_EQ(cp437::ToUnicode(static_cast<std::uint8_t>(code)), static_cast<char32_t>(code)) << Hex(code);
  }
}

TEST(Cp437TableTest, NoCodeReachesTheTerminalAsAControlCharacter) {
  for (int code = 0; code < 256; ++code) {
    const char32_t glyph = cp437::ToUnicode(static_cast<std::uint8_t>(code));
    // Shuts out the control ranges 0x00 to 0x1F and 0x7F to 0x9F; 0xA0 just passes, and it is the
    // glyph of code 0xFF.
    EXPECT_TRUE(glyph >= 0x20 && !(glyph >= 0x7F && glyph < 0xA0)) << Hex(code);
  }
}

// Each glyph takes one terminal column, or the rest of its row would slide.
TEST(Cp437TableTest, EveryGlyphIsOnePrintableColumnWide) {
  // Copied into a string, because the text setlocale returns may be overwritten by the next call.
  // wcwidth and iswprint depend on LC_CTYPE, so the locale is put back at the end for the tests
  // that follow.
  const std::string previous = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (int code = 0; code < 256; ++code) {
    const auto glyph = static_cast<wchar_t>(cp437::ToUnicode(static_cast<std::uint8_t>(code)));
    EXPECT_EQ(wcwidth(glyph), 1) << Hex(code);
    EXPECT_NE(std::iswprint(static_cast<wint_t>(glyph)), 0) << Hex(code);
  }
  std::setlocale(LC_CTYPE, previous.c_str());
}

struct GlyphCase {
  std::uint8_t code;
  char32_t unicode;
};

TEST(Cp437TableTest, ControlCodesShowTheirPictures) {
  const GlyphCase cases[] = {
      {0x01, U'☺'}, {0x02, U'☻'}, {0x03, U'♥'}, {0x04, U'♦'}, {0x05, U'♣'}, {0x06, U'♠'}, {0x07, U'•'},
      {0x08, U'◘'}, {0x09, U'○'}, {0x0A, U'◙'}, {0x0B, U'♂'}, {0x0C, U'♀'}, {0x0D, U'♪'}, {0x0E, U'♫'},
      {0x0F, U'☼'}, {0x10, U'►'}, {0x11, U'◄'}, {0x12, U'↕'}, {0x13, U'‼'}, {0x14, U'¶'}, {0x15, U'§'},
      {0x16, U'▬'}, {0x17, U'↨'}, {0x18, U'↑'}, {0x19, U'↓'}, {0x1A, U'→'}, {0x1B, U'←'}, {0x1C, U'∟'},
      {0x1D, U'↔'}, {0x1E, U'▲'}, {0x1F, U'▼'}, {0x7F, U'⌂'}, {0xFF, U'\u00A0'},
  };
  for (const GlyphCase& c : cases) EXPECT_EQ(cp437::ToUnicode(c.code), c.unicode) << Hex(c.code);
}

struct FrameCase {
  std::uint8_t code;
  char32_t unicode;
  LineDrawing line;
};

// The window frames and the banner's logo are drawn with these.
TEST(Cp437TableTest, FrameAndLogoCharacters) {
  // The kind tells the shape and not the weight of the lines: 0xBF and 0xB7 are both kTopRight.
  const FrameCase cases[] = {
      {0xDA, U'┌', LineDrawing::kTopLeft},     {0xC4, U'─', LineDrawing::kHorizontal},
      {0xBF, U'┐', LineDrawing::kTopRight},    {0xB3, U'│', LineDrawing::kVertical},
      {0xD9, U'┘', LineDrawing::kBottomRight}, {0xC0, U'└', LineDrawing::kBottomLeft},
      {0xB6, U'╢', LineDrawing::kRightTee},    {0xB7, U'╖', LineDrawing::kTopRight},
      {0xBA, U'║', LineDrawing::kVertical},    {0xBD, U'╜', LineDrawing::kBottomRight},
      {0xC7, U'╟', LineDrawing::kLeftTee},     {0xD0, U'╨', LineDrawing::kBottomTee},
      {0xD2, U'╥', LineDrawing::kTopTee},      {0xD3, U'╙', LineDrawing::kBottomLeft},
      {0xD6, U'╓', LineDrawing::kTopLeft},     {0xC5, U'┼', LineDrawing::kCross},
  };
  for (const FrameCase& c : cases) {
    EXPECT_EQ(cp437::ToUnicode(c.code), c.unicode) << Hex(c.code);
    EXPECT_EQ(cp437::LineDrawingOf(c.code), c.line) << Hex(c.code);
  }
}

TEST(Cp437TableTest, CharactersOutsideTheCodePageHaveNoCode) {
  // Here the character is looked up, not the code: 0x7F as a code shows ⌂, but the character
  // U+007F has no code.
  for (char32_t outside : {U'\0', U'\x1B', U'\x7F', U'€', U'…', U'ő', U'\U0001F600', U'\uFFFD'}) {
    EXPECT_EQ(cp437::FromUnicode(outside), std::nullopt) << static_cast<unsigned>(outside);
  }
}

TEST(Cp437FallbackTest, OnlyTheBoxDrawingCodesAreLinePieces) {
  for (int code = 0; code < 256; ++code) {
    // Both ends belong to the range, so 0xDA - 0xB3 + 1 = 40 codes must have a kind and the other
    // 216 must give kNone.
    const bool boxDrawing = code >= 0xB3 && code <= 0xDA;
    EXPECT_EQ(cp437::LineDrawingOf(static_cast<std::uint8_t>(code)) != LineDrawing::kNone, boxDrawing) << Hex(code);
  }
}

TEST(Cp437FallbackTest, EveryCodeHasAPrintableAsciiStandIn) {
  for (int code = 0; code < 256; ++code) {
    const char ascii = cp437::AsciiOf(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(ascii >= 0x20 && ascii < 0x7F) << Hex(code);
    if (code >= 0x20 && code < 0x7F) {
      EXPECT_EQ(ascii, static_cast<char>(code)) << Hex(code);
    }
  }
}

TEST(Cp437FallbackTest, StandInsReadLikeTheGlyph) {
  // Upright lines lose their weight, as 0xB3 and 0xBA both give |, while 0xC4 and 0xCD keep theirs
  // as - and =.
  const std::pair<std::uint8_t, char> cases[] = {
      {0x00, ' '}, {0x82, 'e'}, {0x8E, 'A'}, {0xA4, 'n'}, {0xC4, '-'}, {0xCD, '='},
      {0xB3, '|'}, {0xBA, '|'}, {0xDA, '+'}, {0xC5, '+'}, {0x10, '>'}, {0xFF, ' '},
  };
  for (const auto& [code, ascii] : cases) EXPECT_EQ(cp437::AsciiOf(code), ascii) << Hex(code);
}

}  // namespace
}  // namespace basket
