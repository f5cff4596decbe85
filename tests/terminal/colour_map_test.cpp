/*
 * Pins down how PC colours and attribute bytes turn into terminal colours and styles, and how a
 * terminal's colour and pair counts decide the depth used for that. Each test walks a table with
 * EXPECT checks, so one wrong row does not hide the others, and the message names the row by its
 * input.
 */
#include "terminal/colour_map.h"

#include <gtest/gtest.h>


namespace basket {
namespace {

// Terminal colour numbers, as setaf and setab take them.
constexpr short kBlack = 0, kRed = 1, kGreen = 2, kYellow = 3, kBlue = 4, kMagenta = 5, kCyan = 6, kWhite = 7;

constexpr ColourModel kSixteen{ColourDepth::kSixteen};
constexpr ColourModel kEight{ColourDepth::kEight};
constexpr ColourModel kNoColour{ColourDepth::kNone};

struct PcColourCase {
  int pc;
  short atSixteen;
  short atEight;
};

TEST(ColourMapTest, PcColoursInTerminalTerms) {
  // The PC numbers have blue in bit 0 and red in bit 2, the terminal's the other way round, so 1
  // and 4 swap, 3 and 6 swap, and 0, 2, 5 and 7 stay. Bright colours keep their 8 at sixteen and
  // lose it at eight: PC 12 is 4 + 8, which gives 1 + 8 = 9 or plain 1.
  const PcColourCase cases[] = {
      {0, kBlack, kBlack},          {1, kBlue, kBlue},          {2, kGreen, kGreen},
      {3, kCyan, kCyan},            {4, kRed, kRed},            {5, kMagenta, kMagenta},
      {6, kYellow, kYellow},        {7, kWhite, kWhite},        {8, kBlack + 8, kBlack},
      {9, kBlue + 8, kBlue},        {10, kGreen + 8, kGreen},   {11, kCyan + 8, kCyan},
      {12, kRed + 8, kRed},         {13, kMagenta + 8, kMagenta}, {14, kYellow + 8, kYellow},
      {15, kWhite + 8, kWhite},
  };
  for (const PcColourCase& c : cases) {
    EXPECT_EQ(TerminalColourOf(c.pc, ColourDepth::kSixteen), c.atSixteen) << "PC colour " << c.pc;
    EXPECT_EQ(TerminalColourOf(c.pc, ColourDepth::kEight), c.atEight) << "PC colour " << c.pc;
  }
}

struct ModelCase {
  bool hasColours;
  int colours;
  int pairs;
  ColourDepth expected;
};

TEST(ColourMapTest, DepthFollowsColoursAndPairs) {
  // Both counts must reach a depth's limit, so the scarcer one decides: 256 colours with 64 pairs
  // give only eight. The rows on either side of 128 and 64 pairs hold the exact limits, and the
  // last shows that hasColours being false overrules any counts.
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
    const ColourModel model = ChooseColourModel(c.hasColours, c.colours, c.pairs);
    EXPECT_EQ(model.depth, c.expected) << c.colours << " colours, " << c.pairs << " pairs";
  }
}

struct StyleCase {
  std::uint8_t attribute;
  ColourModel model;
  CellStyle expected;  // foreground, background, bold, blink, reverse
};

TEST(ColourMapTest, StyleOfAttribute) {
  // The low four bits are the foreground, the next three the background and the top bit blink. At
  // eight colours the bright bit becomes bold: 0x9F is blink, background 1 and foreground 15, so
  // bold blinking white on blue. Without colours both numbers are 0, and a background of 7 shows
  // as reverse, as in 0x70.
  const StyleCase cases[] = {
      {0x1F, kSixteen, {kWhite + 8, kBlue, false, false, false}},  // white on blue
      {0x0C, kSixteen, {kRed + 8, kBlack, false, false, false}},
      {0x01, kSixteen, {kBlue, kBlack, false, false, false}},
      {0x46, kSixteen, {kYellow, kRed, false, false, false}},  // brown on red
      {0x0E, kSixteen, {kYellow + 8, kBlack, false, false, false}},
      {0x8E, kSixteen, {kYellow + 8, kBlack, false, true, false}},
      {0x00, kSixteen, {kBlack, kBlack, false, false, false}},
      {0x07, kSixteen, {kWhite, kBlack, false, false, false}},
      {0x0E, kEight, {kYellow, kBlack, true, false, false}},
      {0x06, kEight, {kYellow, kBlack, false, false, false}},  // brown and yellow differ in bold only
      {0x1F, kEight, {kWhite, kBlue, true, false, false}},
      {0x9F, kEight, {kWhite, kBlue, true, true, false}},
      {0x00, kEight, {kBlack, kBlack, false, false, false}},
      {0x70, kNoColour, {0, 0, false, false, true}},
      {0x0F, kNoColour, {0, 0, true, false, false}},
      {0x87, kNoColour, {0, 0, false, true, false}},
  };
  for (const StyleCase& c : cases) {
    const CellStyle style = StyleOf(c.attribute, c.model);
    // A uint8_t would be streamed as a character, so int{} makes the message show its number.
    EXPECT_EQ(style, c.expected) << "attribute " << int{c.attribute} << ": fg " << style.foreground << " bg "
                                 << style.background;
  }
}

}  // namespace
}  // namespace basket
