/*
 * A request passes the refusal predicate and then a non-throwing new; a failure in either goes to
 * ReportFailure, which throws or, once yielding none is on, returns so that the caller gets null.
 */
#include "base/heap.h"

namespace basket {

bool Heap::Admits(std::size_t bytes) {
  if (refusal_ && refusal_(bytes)) {
    ReportFailure();
    return false;
  }
  return true;
}

void Heap::ReportFailure() const {
  if (!yieldNone_) throw RuntimeError(kHeapOverflow, "memory allocation");
}

std::unique_ptr<std::uint8_t[]> Heap::AllocateBlock(std::size_t bytes) {
  if (!Admits(bytes)) return nullptr;
  // Zero bytes are asked for as one, so the block is a real one-byte allocation.
  std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[bytes == 0 ? 1 : bytes]);
  if (!block) ReportFailure();
  return block;
}

}  // namespace basket
