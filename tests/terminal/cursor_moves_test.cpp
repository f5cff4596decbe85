/*
 * Compares the exact bytes chosen for a cursor move with the shortest sequence a terminal
 * description allows. The parameterised cases use a description rich in shortcuts; the two tests
 * after them take shortcuts away to see what the choice falls back on. Positions are row first and
 * count from 1.
 */
#include "terminal/cursor_moves.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/case_label.h"
#include "terminal/fake_description.h"

namespace basket {
namespace {

// An empty from means the cursor's place is unknown, which rules out relative moves and leaves
// only absolute ones.
struct MoveCase {
  const char* label;
  std::optional<TerminalPosition> from;
  TerminalPosition to;
  const char* expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the label in place of the struct's
// raw bytes.
void PrintTo(const MoveCase& each, std::ostream* out) { *out << each.label; }

class CheapestMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(CheapestMove, OnTheFakeDescription) {
  const TerminalCapabilities description = testing::FakeDescription();
  const CursorMoves moves(description);
  EXPECT_EQ(moves.Cheapest(GetParam().from, GetParam().to), GetParam().expected);
}

// Length decides: from row 20 to 17, ESC [3A takes 4 bytes against 5 for ESC [17d, but from 20 to
// 5, ESC [5d beats ESC [15A. In the last case a line feed, a return and one step right would also
// take 5 bytes, so the expected text settles a tie in favour of column addressing.
INSTANTIATE_TEST_SUITE_P(
    Moves, CheapestMove,
    ::testing::Values(MoveCase{"NowhereToGo", TerminalPosition{5, 10}, {5, 10}, ""},
                      MoveCase{"FromNowhereKnownAddressed", std::nullopt, {5, 10}, "\x1b[5;10H"},
                      MoveCase{"HomeFromNowhereKnown", std::nullopt, {1, 1}, "\x1b[H"},
                      MoveCase{"OneRight", TerminalPosition{5, 10}, {5, 11}, "\x1b[C"},
                      MoveCase{"FewRightByCount", TerminalPosition{5, 10}, {5, 15}, "\x1b[5C"},
                      MoveCase{"TwoLeftByBackspaces", TerminalPosition{5, 10}, {5, 8}, "\b\b"},
                      MoveCase{"RowStartByReturn", TerminalPosition{5, 40}, {5, 1}, "\r"},
                      MoveCase{"NextRowStart", TerminalPosition{5, 40}, {6, 1}, "\n\r"},
                      MoveCase{"DownKeepsTheColumn", TerminalPosition{5, 40}, {7, 40}, "\n\n"},
                      MoveCase{"UpByCount", TerminalPosition{20, 40}, {17, 40}, "\x1b[3A"},
                      MoveCase{"RowAddressedFarUp", TerminalPosition{20, 40}, {5, 40}, "\x1b[5d"},
                      MoveCase{"FarAddressed", TerminalPosition{25, 80}, {3, 4}, "\x1b[3;4H"},
                      MoveCase{"ColumnAddressedOnTheSameRow", TerminalPosition{5, 70}, {5, 9}, "\x1b[9G"},
                      MoveCase{"NextRowNearItsStart", TerminalPosition{5, 60}, {6, 2}, "\n\x1b[2G"}),
    testing::CaseLabel());

// Without column addressing, a carriage return and a move right is the
// shortest way back to near the row's start: the right move counts from
// column 1.
TEST(CheapestMove, ReturnThenRightWhereThatIsShortest) {
  TerminalCapabilities description = testing::FakeDescription();
  // An empty string marks a capability as not offered. Left in place, ESC [2G would tie at 4 bytes
  // with the return and step right expected here; ESC [58D would take 5.
  description.columnAddress.clear();
  const CursorMoves moves(description);
  EXPECT_EQ(moves.Cheapest(TerminalPosition{5, 60}, {5, 2}), "\r\x1b[C");
}

// Where the description offers nothing but addressing, every move is addressed.
TEST(CheapestMove, AddressesWhereNothingElseIsOffered) {
  const TerminalCapabilities description = testing::BareDescription();
  const CursorMoves moves(description);
  // One step right still costs a full address, and the last check spells out 1;1 because this
  // description has no home sequence.
  EXPECT_EQ(moves.Cheapest(TerminalPosition{5, 10}, {5, 11}), "\x1b[5;11H");
  EXPECT_EQ(moves.Cheapest(TerminalPosition{5, 10}, {6, 1}), "\x1b[6;1H");
  EXPECT_EQ(moves.Cheapest(std::nullopt, {1, 1}), "\x1b[1;1H");
}

}  // namespace
}  // namespace basket
