#include "terminal/colour_map.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace basket {
namespace {

// Curses colour numbers.
constexpr short kBlack = 0, kRed = 1, kGreen = 2, kYellow = 3, kBlue = 4, kMagenta = 5, kCyan = 6, kWhite = 7;

constexpr std::uint8_t kYellowOnBlack = 0x0E;
constexpr ColourModel kSixteen{ColourDepth::kSixteen, kYellowOnBlack};
constexpr ColourModel kEight{ColourDepth::kEight, kYellowOnBlack};
constexpr ColourModel kSixteenGreyResting{ColourDepth::kSixteen, kLightGreyOnBlack};
constexpr ColourModel kNoColour{ColourDepth::kNone, kYellowOnBlack};

struct PcColourCase {
  int pc;
  short atSixteen;
  short atEight;
};

TEST(ColourMapTest, PcColoursInCursesTerms) {
  const PcColourCase cases[] = {
      {0, kBlack, kBlack},          {1, kBlue, kBlue},          {2, kGreen, kGreen},
      {3, kCyan, kCyan},            {4, kRed, kRed},            {5, kMagenta, kMagenta},
      {6, kYellow, kYellow},        {7, kWhite, kWhite},        {8, kBlack + 8, kBlack},
      {9, kBlue + 8, kBlue},        {10, kGreen + 8, kGreen},   {11, kCyan + 8, kCyan},
      {12, kRed + 8, kRed},         {13, kMagenta + 8, kMagenta}, {14, kYellow + 8, kYellow},
      {15, kWhite + 8, kWhite},
  };
  for (const PcColourCase& c : cases) {
    EXPECT_EQ(CursesColourOf(c.pc, ColourDepth::kSixteen), c.atSixteen) << "PC colour " << c.pc;
    EXPECT_EQ(CursesColourOf(c.pc, ColourDepth::kEight), c.atEight) << "PC colour " << c.pc;
  }
}

struct ModelCase {
  bool hasColours;
  int colours;
  int pairs;
  ColourDepth expected;
};

TEST(ColourMapTest, DepthFollowsColoursAndPairs) {
  const ModelCase cases[] = {
      {true, 256, 65536, ColourDepth::kSixteen},
      {true, 16, 128, ColourDepth::kSixteen},
      {true, 16, 127, ColourDepth::kEight},  // too few pairs for sixteen
      {true, 8, 64, ColourDepth::kEight},
      {true, 256, 64, ColourDepth::kEight},
      {true, 8, 63, ColourDepth::kNone},
      {true, 2, 64, ColourDepth::kNone},
      {false, 256, 65536, ColourDepth::kNone},
  };
  for (const ModelCase& c : cases) {
    const ColourModel model = ChooseColourModel(c.hasColours, c.colours, c.pairs, kYellowOnBlack);
    EXPECT_EQ(model.depth, c.expected) << c.colours << " colours, " << c.pairs << " pairs";
    EXPECT_EQ(model.restingAttribute, kYellowOnBlack);
  }
  // Pair 0 cannot blink.
  EXPECT_EQ(ChooseColourModel(true, 256, 256, 0x8E).restingAttribute, kYellowOnBlack);
}

struct StyleCase {
  std::uint8_t attribute;
  ColourModel model;
  CellStyle expected;  // pair, foreground, background, bold, blink, reverse
};

TEST(ColourMapTest, StyleOfAttribute) {
  const StyleCase cases[] = {
      {0x1F, kSixteen, {0x1F, kWhite + 8, kBlue, false, false, false}},  // white on blue
      {0x0C, kSixteen, {0x0C, kRed + 8, kBlack, false, false, false}},
      {0x01, kSixteen, {0x01, kBlue, kBlack, false, false, false}},
      {0x46, kSixteen, {0x46, kYellow, kRed, false, false, false}},  // brown on red
      {0x0E, kSixteen, {0, kYellow + 8, kBlack, false, false, false}},    // resting: pair 0
      {0x8E, kSixteen, {0, kYellow + 8, kBlack, false, true, false}},
      {0x00, kSixteen, {0x0E, kBlack, kBlack, false, false, false}},  // takes the pair 0x0E leaves
      {0x07, kSixteenGreyResting, {0, kWhite, kBlack, false, false, false}},
      {0x00, kSixteenGreyResting, {0x07, kBlack, kBlack, false, false, false}},
      {0x0E, kEight, {0, kYellow, kBlack, true, false, false}},
      {0x06, kEight, {0, kYellow, kBlack, false, false, false}},  // brown and yellow differ in bold only
      {0x1F, kEight, {8 + 7, kWhite, kBlue, true, false, false}},
      {0x9F, kEight, {8 + 7, kWhite, kBlue, true, true, false}},
      {0x00, kEight, {6, kBlack, kBlack, false, false, false}},
      {0x70, kNoColour, {0, 0, 0, false, false, true}},
      {0x0F, kNoColour, {0, 0, 0, true, false, false}},
      {0x87, kNoColour, {0, 0, 0, false, true, false}},
  };
  for (const StyleCase& c : cases) {
    const CellStyle style = StyleOf(c.attribute, c.model);
    EXPECT_EQ(style, c.expected) << "attribute " << int{c.attribute} << ": pair " << style.pair << " fg "
                                 << style.foreground << " bg " << style.background;
  }
}

// The pairs are set up in one loop over the attributes: each within the
// terminal's pairs, none asked to hold two different colour combinations, and
// pair 0 holding the resting colours.
TEST(ColourMapTest, PairsFitAndNeverClash) {
  const struct {
    ColourModel model;
    int pairs;
  } models[] = {{kSixteen, 128}, {kSixteenGreyResting, 128}, {kEight, 64},
                {{ColourDepth::kEight, 0x1F}, 64}, {{ColourDepth::kSixteen, 0x00}, 128}};
  for (const auto& m : models) {
    std::set<std::pair<short, short>> coloursOfPair[128];
    for (int attribute = 0; attribute < kColourAttributes; ++attribute) {
      const CellStyle style = StyleOf(static_cast<std::uint8_t>(attribute), m.model);
      ASSERT_GE(style.pair, 0);
      ASSERT_LT(style.pair, m.pairs);
      coloursOfPair[style.pair].insert({style.foreground, style.background});
    }
    const CellStyle resting = StyleOf(m.model.restingAttribute, m.model);
    EXPECT_EQ(coloursOfPair[0], (std::set<std::pair<short, short>>{{resting.foreground, resting.background}}));
    for (int pair = 0; pair < m.pairs; ++pair) EXPECT_EQ(coloursOfPair[pair].size(), 1u) << "pair " << pair;
  }
}

}  // namespace
}  // namespace basket
