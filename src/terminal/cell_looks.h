#pragma once
// How a cell of the screen memory looks on this terminal: the bytes of its
// glyph and the rendition they are drawn in. In a UTF-8 locale a glyph is the
// code page character's Unicode form; otherwise line pieces come from the
// terminal's own line-drawing set where its description maps them, and every
// other character is its ASCII stand-in. No glyph is a control byte.

#include <array>
#include <cstdint>
#include <string_view>

#include "console/screen_memory.h"
#include "terminal/colour_map.h"
#include "terminal/rendition.h"
#include "terminal/terminal_capabilities.h"

namespace basket {

struct Glyph {
  std::array<char, 4> bytes{' '};
  std::uint8_t length = 1;
  [[nodiscard]] std::string_view Bytes() const { return {bytes.data(), length}; }
  [[nodiscard]] bool IsBlank() const { return length == 1 && bytes[0] == ' '; }
  friend bool operator==(const Glyph& a, const Glyph& b) { return a.Bytes() == b.Bytes(); }
};

struct Look {
  Glyph glyph;
  Rendition rendition;
  friend bool operator==(const Look&, const Look&) = default;
};

// Whether a user could tell the two apart: a blank is a blank whatever its
// foreground, bold or blink.
[[nodiscard]] bool LookAlike(const Look& a, const Look& b);

// The colours the terminal can show: setting both colours, and enough of them
// and of their pairs for a depth of the colour map.
[[nodiscard]] ColourModel ColourModelOf(const TerminalCapabilities& capabilities);

class CellLooks {
 public:
  // Colours by ColourModelOf; attributes the terminal cannot show are left out.
  CellLooks(const TerminalCapabilities& capabilities, bool utf8);

  [[nodiscard]] Look Of(Cell cell) const;

 private:
  void MapCharacters(const TerminalCapabilities& capabilities, bool utf8);
  void MapAttributes(const TerminalCapabilities& capabilities, ColourModel colours);

  std::array<Glyph, 256> glyphs_{};
  std::array<bool, 256> lineDrawing_{};
  std::array<Rendition, 256> renditions_{};
};

}  // namespace basket
