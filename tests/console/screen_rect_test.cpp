/*
 * Checks which corners make a ScreenRect on the 80 x 25 screen and what its inside is. Each case
 * goes through both ways of making one: IfFits, which answers with an empty optional, and the
 * constructor, which throws, so the two cannot come to disagree on these cases unnoticed.
 */
#include "console/screen_rect.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

namespace basket {
namespace {

struct RectCase {
  const char* name;
  int x1, y1, x2, y2;
  bool fits;
};
// Shows the case's name in the test output, where the struct's raw bytes would appear otherwise.
void PrintTo(const RectCase& c, std::ostream* out) { *out << c.name; }

class ScreenRectTest : public ::testing::TestWithParam<RectCase> {};

TEST_P(ScreenRectTest, IsMadeOnlyOnTheScreenAndNotInverted) {
  const RectCase& c = GetParam();
  EXPECT_EQ(ScreenRect::IfFits(c.x1, c.y1, c.x2, c.y2).has_value(), c.fits);
  if (c.fits) {
    // Built only when the case fits, as the constructor would throw here otherwise.
    const ScreenRect rect(c.x1, c.y1, c.x2, c.y2);
    // Both corners belong to the rectangle, hence the + 1: columns 1 to 80 are 80 wide, and 80 to
    // 80 is one cell.
    EXPECT_EQ(rect.Width(), c.x2 - c.x1 + 1);
    EXPECT_EQ(rect.Height(), c.y2 - c.y1 + 1);
  } else {
    EXPECT_THROW(ScreenRect(c.x1, c.y1, c.x2, c.y2), std::out_of_range);
  }
}

// The two good cases touch the limits of the screen. The bad corners lie just past a limit or just
// inverted, except FarNegative, which is in the right order and must be refused for its place
// alone.
INSTANTIATE_TEST_SUITE_P(Corners, ScreenRectTest,
                         ::testing::Values(RectCase{"WholeScreen", 1, 1, 80, 25, true},
                                           RectCase{"OneCell", 80, 25, 80, 25, true},
                                           RectCase{"NegativeWidth", 5, 1, 4, 1, false},
                                           RectCase{"NegativeHeight", 1, 6, 5, 5, false},
                                           RectCase{"ColumnZero", 0, 1, 5, 5, false},
                                           RectCase{"RowZero", 1, 0, 5, 5, false},
                                           RectCase{"PastTheRightEdge", 1, 1, 81, 5, false},
                                           RectCase{"BelowTheBottom", 1, 1, 5, 26, false},
                                           RectCase{"FarNegative", -300, -300, -299, -299, false}),
                         [](const ::testing::TestParamInfo<RectCase>& tested) { return std::string(tested.param.name); });

TEST(ScreenRectInsideTest, IsTheRectangleLessItsBorderWhileThereIsOne) {
  // Each side moves in by one: 23 to 24, 12 to 13, 57 to 56 and 24 to 23.
  EXPECT_EQ(ScreenRect(23, 12, 57, 24).Inside(), ScreenRect(24, 13, 56, 23));
  // Three by three is the smallest rectangle with an inside, a single cell. With two columns the
  // left side would become 2 and the right side 1, which is inverted.
  EXPECT_EQ(ScreenRect(1, 1, 3, 3).Inside(), ScreenRect(2, 2, 2, 2));
  EXPECT_EQ(ScreenRect(1, 1, 2, 10).Inside(), std::nullopt) << "two columns have no inside";
  EXPECT_EQ(ScreenRect(1, 1, 10, 2).Inside(), std::nullopt) << "two rows have no inside";
  EXPECT_EQ(ScreenRect::WholeScreen(), ScreenRect(1, 1, 80, 25));
}

}  // namespace
}  // namespace basket
