/*
 * Checks that UndoStack runs its pushed steps latest first and each of them once, whether Unwind
 * or the destructor sets them off.
 */
#include "base/undo_stack.h"

#include <gtest/gtest.h>

#include <string>

namespace basket {
namespace {

TEST(UndoStackTest, UndoesLatestFirstAndOnlyOnce) {
  std::string undone;
  UndoStack undo;
  undo.Push([&] { undone += "signals "; });
  undo.Push([&] { undone += "screen "; });
  undo.Push([&] { undone += "modes "; });
  EXPECT_FALSE(undo.Empty());
  undo.Unwind();
  EXPECT_EQ(undone, "modes screen signals ");
  EXPECT_TRUE(undo.Empty());
  undo.Unwind();  // a second way out finds nothing left to give back
  EXPECT_EQ(undone, "modes screen signals ");
}

TEST(UndoStackTest, DestructionUndoesWhatIsLeft) {
  std::string undone;
  {
    UndoStack undo;
    undo.Push([&] { undone += "a"; });
    undo.Unwind();
    undo.Push([&] { undone += "b"; });
    undo.Push([&] { undone += "c"; });
  }
  // Unwind has already run a, so the end of the block runs only c and then b.
  EXPECT_EQ(undone, "acb");
}

}  // namespace
}  // namespace basket
