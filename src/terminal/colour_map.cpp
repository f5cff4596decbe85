#include "terminal/colour_map.h"

namespace basket {

namespace {

// The colour combinations each depth needs a pair for.
constexpr int CombinationsAt(ColourDepth depth) { return depth == ColourDepth::kSixteen ? 16 * 8 : 8 * 8; }

// PC colours put blue in bit 0 and red in bit 2; curses the other way round.
constexpr short SwapRedAndBlue(int colour) {
  return static_cast<short>(((colour & 1) << 2) | (colour & 2) | ((colour & 4) >> 2));
}

// The combination's number among those the depth tells apart: at eight
// colours a bright foreground shares its pair with the dim one.
int CombinationOf(std::uint8_t attribute, ColourDepth depth) {
  const int foreground = ForegroundOf(attribute);
  const int background = BackgroundOf(attribute);
  return depth == ColourDepth::kSixteen ? background * 16 + foreground : background * 8 + (foreground & 7);
}

// Each combination has the pair of its own number, but the resting one has
// pair 0 and black on black (combination 0) the pair it leaves free.
short PairOf(int combination, ColourModel model) {
  const int resting = CombinationOf(model.restingAttribute, model.depth);
  if (combination == resting) return 0;
  if (combination == 0) return static_cast<short>(resting);
  return static_cast<short>(combination);
}

}  // namespace

ColourModel ChooseColourModel(bool hasColours, int colours, int pairs, std::uint8_t restingAttribute) {
  const auto resting = static_cast<std::uint8_t>(restingAttribute & ~kBlinkBit);
  if (!hasColours) return {ColourDepth::kNone, resting};
  if (colours >= 16 && pairs >= CombinationsAt(ColourDepth::kSixteen)) return {ColourDepth::kSixteen, resting};
  if (colours >= 8 && pairs >= CombinationsAt(ColourDepth::kEight)) return {ColourDepth::kEight, resting};
  return {ColourDepth::kNone, resting};
}

short CursesColourOf(int pcColour, ColourDepth depth) {
  const short base = SwapRedAndBlue(pcColour & 7);
  const bool bright = (pcColour & kBrightBit) != 0;
  return bright && depth == ColourDepth::kSixteen ? static_cast<short>(base + 8) : base;
}

CellStyle StyleOf(std::uint8_t attribute, ColourModel model) {
  const int foreground = ForegroundOf(attribute);
  const int background = BackgroundOf(attribute);
  CellStyle style;
  style.blink = (attribute & kBlinkBit) != 0;
  style.bold = (foreground & kBrightBit) != 0 && model.depth != ColourDepth::kSixteen;
  if (model.depth == ColourDepth::kNone) {
    style.reverse = background != 0;
    return style;
  }
  style.pair = PairOf(CombinationOf(attribute, model.depth), model);
  style.foreground = CursesColourOf(foreground, model.depth);
  style.background = CursesColourOf(background, model.depth);
  return style;
}

}  // namespace basket
