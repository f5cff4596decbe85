/*
 * Turns an attribute byte into what the terminal is told to draw. The depth is settled first from
 * the terminal's colour and pair counts; that model then steers both the colour numbers and the
 * bold flag, because a bright foreground is carried by one or the other.
 */
#include "terminal/colour_map.h"

namespace basket {

namespace {

// The colour combinations each depth tells apart.
constexpr int CombinationsAt(ColourDepth depth) { return depth == ColourDepth::kSixteen ? 16 * 8 : 8 * 8; }

// PC colours put blue in bit 0 and red in bit 2; terminals the other way round.
constexpr short SwapRedAndBlue(int colour) {
  return static_cast<short>(((colour & 1) << 2) | (colour & 2) | ((colour & 4) >> 2));
}

}  // namespace

ColourModel ChooseColourModel(bool hasColours, int colours, int pairs) {
  if (!hasColours) return {ColourDepth::kNone};
  // Both counts must suffice: 256 colours with only 64 pairs fail the 128 needed here and drop to
  // eight.
  if (colours >= 16 && pairs >= CombinationsAt(ColourDepth::kSixteen)) return {ColourDepth::kSixteen};
  if (colours >= 8 && pairs >= CombinationsAt(ColourDepth::kEight)) return {ColourDepth::kEight};
  return {ColourDepth::kNone};
}

short TerminalColourOf(int pcColour, ColourDepth depth) {
  const short base = SwapRedAndBlue(pcColour & 7);
  const bool bright = (pcColour & kBrightBit) != 0;
  // PC colour 12 becomes 9 at sixteen colours, but 1 at eight, where StyleOf adds bold.
  return bright && depth == ColourDepth::kSixteen ? static_cast<short>(base + 8) : base;
}

CellStyle StyleOf(std::uint8_t attribute, ColourModel model) {
  const int foreground = ForegroundOf(attribute);
  const int background = BackgroundOf(attribute);
  CellStyle style;
  style.blink = (attribute & kBlinkBit) != 0;
  style.bold = (foreground & kBrightBit) != 0 && model.depth != ColourDepth::kSixteen;
  if (model.depth == ColourDepth::kNone) {
    // Without colour any non-black background turns to reverse, and both colour fields stay 0.
    style.reverse = background != 0;
    return style;
  }
  style.foreground = TerminalColourOf(foreground, model.depth);
  style.background = TerminalColourOf(background, model.depth);
  return style;
}

}  // namespace basket
