// Text laid out in a window's rows: broken at blanks, never inside a word or
// an unbroken piece, each piece keeping its colour across a break.

#include "screens/window_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "console/pc_colour.h"
#include "support/case_label.h"

namespace basket {
namespace {

// Joins the pieces and leaves out their colours, so a row can be compared as a plain string.
std::string TextOf(const TextRow& row) {
  std::string text;
  for (const TextPiece& piece : row) text += piece.text;
  return text;
}

// One paragraph and the rows it should give. `firstWidth` limits the first row only, `width` the
// rows after it.
struct WrapCase {
  std::string label;
  TextRow paragraph;
  std::size_t firstWidth;
  std::size_t width;
  std::vector<std::string> rows;
  friend void PrintTo(const WrapCase& each, std::ostream* out) { *out << each.label; }
};

class WrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTest, BreaksAtBlanks) {
  const WrapCase& c = GetParam();
  std::vector<std::string> rows;
  for (const TextRow& row : WrapParagraph(c.paragraph, c.firstWidth, c.width)) rows.push_back(TextOf(row));
  EXPECT_EQ(rows, c.rows);
}

TextRow Plain(std::string text) { return {{pc::kWhite, std::move(text)}}; }

// With widths 2 and 5, "aa" fills the first row, "bb cc" the second, and "dd" is left over. The
// comma stays with "Milk" although a new piece starts there, as only a blank allows a break. "out:
// Other" is exactly 10 wide and would fit, but the piece marked true may not be split, so all of
// "Other 293" moves down.
INSTANTIATE_TEST_SUITE_P(
    Paragraphs, WrapTest,
    ::testing::Values(
        WrapCase{"ShortIsOneRow", Plain("Saved: 4 items."), 20, 20, {"Saved: 4 items."}},
        WrapCase{"ExactlyTheWidth", Plain("abcde fghij"), 11, 11, {"abcde fghij"}},
        WrapCase{"BreaksBeforeTheWordThatDoesNotFit", Plain("abcde fghij k"), 11, 11, {"abcde fghij", "k"}},
        WrapCase{"DropsTheBlanksAtTheBreak", Plain("abcde   fghij"), 7, 7, {"abcde", "fghij"}},
        WrapCase{"TheFirstRowHasItsOwnWidth", Plain("aa bb cc dd"), 2, 5, {"aa", "bb cc", "dd"}},
        WrapCase{"AWordLongerThanARowIsCut", Plain("abcdefghij xy"), 4, 4, {"abcd", "efgh", "ij", "xy"}},
        WrapCase{"BreaksAcrossPieces",
                 {{pc::kWhite, "You changed "}, {pc::kYellow, "Milk"}, {pc::kWhite, ", to "}},
                 12, 12, {"You changed", "Milk, to"}},
        WrapCase{"NoBreakInsideAnUnbrokenPiece",
                 {{pc::kWhite, "out: "}, {pc::kYellow, "Other 293", true}, {pc::kWhite, " and more"}},
                 10, 10, {"out:", "Other 293", "and more"}},
        WrapCase{"NothingIsNoRow", Plain(""), 10, 10, {}}),
    testing::CaseLabel());

TEST(WrapTest, EachPieceKeepsItsColourOnEveryRow) {
  // At width 8 the rows are "to Rye", "bread," and "aisle 2". The yellow piece is not marked
  // unbroken, so it is split at its blank.
  const std::vector<TextRow> rows =
      WrapParagraph({{pc::kWhite, "to "}, {pc::kYellow, "Rye bread"}, {pc::kWhite, ", aisle 2"}}, 8, 8);
  // The lines below index into the rows, so a wrong count has to stop the test here.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].size(), 2u) << TextOf(rows[0]);
  EXPECT_EQ(rows[0][1].colour, pc::kYellow);
  EXPECT_EQ(rows[0][1].text, "Rye");
  EXPECT_EQ(rows[1][0].colour, pc::kYellow);
  EXPECT_EQ(rows[1][0].text, "bread");
  EXPECT_EQ(rows[1][1].colour, pc::kWhite);
}

}  // namespace
}  // namespace basket
