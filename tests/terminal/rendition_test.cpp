/*
 * Compares, byte for byte, the control string RenditionChanges builds to get from one rendition to
 * another on a fake terminal description. A known rendition costs only the parts that differ. A
 * full reset comes first when the present one is unknown, when bold must go off or when the
 * terminal's own colours are wanted, and the colours still needed follow it.
 */
#include "terminal/rendition.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/case_label.h"
#include "terminal/fake_description.h"

namespace basket {
namespace {

constexpr Rendition kGreyOnBlack{.foreground = 7, .background = 0};
constexpr Rendition kYellowOnBlack{.foreground = 11, .background = 0};
constexpr Rendition kWhiteOnBlue{.foreground = 15, .background = 4};
constexpr Rendition kBoldGreyOnBlack{.foreground = 7, .background = 0, .bold = true};
constexpr Rendition kLinesGreyOnBlack{.foreground = 7, .background = 0, .lineDrawing = true};
constexpr Rendition kLinesYellowOnBlack{.foreground = 11, .background = 0, .lineDrawing = true};

struct ChangeCase {
  const char* label;
  // Empty means that nothing is known about the terminal's state, which differs from Rendition{},
  // the terminal's own colours.
  std::optional<Rendition> now;
  Rendition wanted;
  const char* expected;
};
void PrintTo(const ChangeCase& each, std::ostream* out) { *out << each.label; }

class ShortestChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ShortestChange, OnTheFakeDescription) {
  const TerminalCapabilities description = testing::FakeDescription();
  const RenditionChanges changes(description);
  EXPECT_EQ(changes.Change(GetParam().now, GetParam().wanted), GetParam().expected);
}

// Turning bold off resets everything, so 37 and 40 are sent again although neither colour changed.
// The fake reset already contains "\x1b(B", so no separate exit from line drawing follows it.
INSTANTIATE_TEST_SUITE_P(
    Changes, ShortestChange,
    ::testing::Values(
        ChangeCase{"NoChange", kYellowOnBlack, kYellowOnBlack, ""},
        ChangeCase{"ForegroundOnly", kGreyOnBlack, kYellowOnBlack, "\x1b[93m"},
        ChangeCase{"BothColours", kGreyOnBlack, kWhiteOnBlue, "\x1b[97m\x1b[44m"},
        ChangeCase{"NotKnownResetsFirst", std::nullopt, kYellowOnBlack, "\x1b(B\x1b[m\x1b[93m\x1b[40m"},
        ChangeCase{"BoldOn", kGreyOnBlack, kBoldGreyOnBlack, "\x1b[1m"},
        ChangeCase{"BoldOffTakesAReset", kBoldGreyOnBlack, kGreyOnBlack, "\x1b(B\x1b[m\x1b[37m\x1b[40m"},
        ChangeCase{"IntoLineDrawing", kGreyOnBlack, kLinesGreyOnBlack, "\x1b(0"},
        ChangeCase{"OutOfLineDrawingWithAColour", kLinesGreyOnBlack, kYellowOnBlack, "\x1b[93m\x1b(B"},
        ChangeCase{"ColourKeepsLineDrawing", kLinesGreyOnBlack, kLinesYellowOnBlack, "\x1b[93m"},
        ChangeCase{"BackToTheTerminalsOwnColours", kGreyOnBlack, Rendition{}, "\x1b(B\x1b[m"}),
    testing::CaseLabel());

// Where the reset does not leave the line-drawing set, a rendition that is not
// known is set out of it explicitly.
TEST(ShortestChange, ResetThatKeepsTheLineDrawingSet) {
  TerminalCapabilities description = testing::FakeDescription();
  // Drops the "\x1b(B" from the reset, so the change has to add it itself, after the colours.
  description.exitAttributes = "\x1b[m";
  const RenditionChanges changes(description);
  EXPECT_EQ(changes.Change(std::nullopt, kGreyOnBlack), "\x1b[m\x1b[37m\x1b[40m\x1b(B");
  // No reset is needed here, since bold is only added; the exit from line drawing still comes
  // last.
  EXPECT_EQ(changes.Change(kLinesGreyOnBlack, kBoldGreyOnBlack), "\x1b[1m\x1b(B");
}

}  // namespace
}  // namespace basket
