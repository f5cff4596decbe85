/*
 * Works out beforehand how each of the 256 characters and 256 attributes appears on the terminal
 * in use. The constructor fills the tables from the terminal's capabilities, and Of then only
 * joins a character's glyph with an attribute's rendition. What the terminal has no control string
 * for is left out of the tables, so code that uses a Look need not check again.
 */
#include "terminal/cell_looks.h"

#include <algorithm>
#include <string>

#include "base/cp437.h"
#include "base/utf8.h"

namespace basket {

namespace {

// The glyph's array must have room for the whole encoding, as the copy does not check: U+2500
// becomes E2 94 80 with length 3.
Glyph Utf8Glyph(char32_t code) {
  std::string bytes;
  AppendUtf8(bytes, code);
  Glyph glyph;
  std::copy(bytes.begin(), bytes.end(), glyph.bytes.begin());
  glyph.length = static_cast<std::uint8_t>(bytes.size());
  return glyph;
}

// Only the first byte is set; the length stays at Glyph's default, which therefore has to mean one
// byte.
Glyph AsciiGlyph(char character) {
  Glyph glyph;
  glyph.bytes[0] = character;
  return glyph;
}

// The VT100 character that names the line piece in a description's acsc.
char Vt100LineCharacter(cp437::LineDrawing line) {
  using cp437::LineDrawing;
  switch (line) {
    case LineDrawing::kHorizontal: return 'q';
    case LineDrawing::kVertical: return 'x';
    case LineDrawing::kTopLeft: return 'l';
    case LineDrawing::kTopRight: return 'k';
    case LineDrawing::kBottomLeft: return 'm';
    case LineDrawing::kBottomRight: return 'j';
    case LineDrawing::kLeftTee: return 't';
    case LineDrawing::kRightTee: return 'u';
    case LineDrawing::kBottomTee: return 'v';
    case LineDrawing::kTopTee: return 'w';
    case LineDrawing::kCross: return 'n';
    case LineDrawing::kNone: break;
  }
  return '\0';
}

// The terminal's character for a VT100 line character, if its acsc has one
// that it can print.
std::optional<char> TerminalLineCharacter(const std::string& pairs, char vt100) {
  // The string is read two characters at a time, the VT100 name and then the terminal's own; an
  // odd one at the end is ignored.
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
    const auto shown = static_cast<unsigned char>(pairs[i + 1]);
    if (pairs[i] == vt100 && shown > 0x20 && shown < 0x7F) return static_cast<char>(shown);
  }
  return std::nullopt;
}

}  // namespace

bool LookAlike(const Look& a, const Look& b) {
  // A blank shows no strokes, so two blanks are compared by their Shade alone.
  if (a.glyph.IsBlank() && b.glyph.IsBlank()) return a.rendition.Shade() == b.rendition.Shade();
  return a == b;
}

ColourModel ColourModelOf(const TerminalCapabilities& capabilities) {
  // All four are needed; a count of 0 or below also means no colours.
  const bool hasColours = capabilities.colours > 0 && capabilities.colourPairs > 0 &&
                          !capabilities.setForeground.empty() && !capabilities.setBackground.empty();
  return ChooseColourModel(hasColours, capabilities.colours, capabilities.colourPairs);
}

CellLooks::CellLooks(const TerminalCapabilities& capabilities, bool utf8) {
  MapCharacters(capabilities, utf8);
  MapAttributes(capabilities, ColourModelOf(capabilities));
}

Look CellLooks::Of(Cell cell) const {
  Look look{glyphs_[cell.character], renditions_[cell.attribute]};
  // Line drawing depends on the character, not the attribute, so it is set on the copy and the
  // table stays as it is.
  look.rendition.lineDrawing = lineDrawing_[cell.character];
  return look;
}

void CellLooks::MapCharacters(const TerminalCapabilities& capabilities, bool utf8) {
  // Without the exit string, later text would stay in line characters, so both must be there.
  const bool hasLineDrawing = !capabilities.enterLineDrawing.empty() && !capabilities.exitLineDrawing.empty();
  // The counter is an int because an 8-bit one would wrap from 255 to 0 and never end the loop.
  for (int code = 0; code < 256; ++code) {
    const auto character = static_cast<std::uint8_t>(code);
    if (utf8) {
      glyphs_[character] = Utf8Glyph(cp437::ToUnicode(character));
      continue;
    }
    // Stored first, so that a character without a usable line piece keeps its ASCII form.
    glyphs_[character] = AsciiGlyph(cp437::AsciiOf(character));
    const char vt100 = Vt100LineCharacter(cp437::LineDrawingOf(character));
    if (vt100 == '\0' || !hasLineDrawing) continue;
    if (const std::optional<char> shown = TerminalLineCharacter(capabilities.lineDrawingPairs, vt100)) {
      glyphs_[character] = AsciiGlyph(*shown);
      lineDrawing_[character] = true;
    }
  }
}

void CellLooks::MapAttributes(const TerminalCapabilities& capabilities, ColourModel colours) {
  for (int attribute = 0; attribute < 256; ++attribute) {
    const CellStyle style = StyleOf(static_cast<std::uint8_t>(attribute), colours);
    Rendition& rendition = renditions_[static_cast<std::size_t>(attribute)];
    if (colours.depth != ColourDepth::kNone) {
      rendition.foreground = style.foreground;
      rendition.background = style.background;
    }
    // A style is kept only if the terminal can switch it on.
    rendition.bold = style.bold && !capabilities.enterBold.empty();
    rendition.blink = style.blink && !capabilities.enterBlink.empty();
    rendition.reverse = style.reverse && !capabilities.enterReverse.empty();
  }
}

}  // namespace basket
