/*
 * Checks how Heap answers a request it cannot meet: with a RuntimeError at first, and with null
 * once YieldNoneOnFailure has been called.
 */
#include "base/heap.h"

#include <gtest/gtest.h>

#include <array>

namespace basket {
namespace {

TEST(HeapTest, ARequestThatCannotBeMetIsFatalUntilTheHandlerIsInstalledAndYieldsNoneAfter) {
  Heap heap;
  heap.RefuseWhen([](std::size_t bytes) { return bytes > 100; });
  // The rule refuses more than 100 bytes, so 100 is still met.
  EXPECT_NE(heap.AllocateBlock(100), nullptr);
  try {
    (void)heap.AllocateBlock(101);
    ADD_FAILURE() << "the refused request was met";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Code(), 203);
  }
  heap.YieldNoneOnFailure();
  EXPECT_EQ(heap.AllocateBlock(4000), nullptr);
  EXPECT_EQ((heap.New<std::array<char, 200>>()), nullptr);
  EXPECT_NE(heap.New<int>(), nullptr);
}

}  // namespace
}  // namespace basket
