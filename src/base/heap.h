#pragma once
// The program's memory requests for window descriptors and saved screen blocks.
// Until the window manager installs its handler, a request that cannot be met is
// fatal (run-time error 203); afterwards it yields none and the caller reports it.
// Tests make requests fail through RefuseWhen.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <utility>

#include "base/runtime_error.h"

namespace basket {

class Heap {
 public:
  using Refusal = std::function<bool(std::size_t bytes)>;

  // From now on a request that cannot be met yields none instead of ending the program.
  void YieldNoneOnFailure() { yieldNone_ = true; }
  [[nodiscard]] bool YieldsNoneOnFailure() const { return yieldNone_; }

  // Tests: every request for which the predicate holds cannot be met.
  void RefuseWhen(Refusal refusal) { refusal_ = std::move(refusal); }

  // A block of bytes, or none.
  [[nodiscard]] std::unique_ptr<std::uint8_t[]> AllocateBlock(std::size_t bytes);

  // One object, default-constructed, or none.
  template <class T>
  [[nodiscard]] std::unique_ptr<T> New() {
    if (!Admits(sizeof(T))) return nullptr;
    std::unique_ptr<T> object(new (std::nothrow) T());
    if (!object) ReportFailure();
    return object;
  }

 private:
  [[nodiscard]] bool Admits(std::size_t bytes);
  void ReportFailure() const;

  bool yieldNone_ = false;
  Refusal refusal_;
};

}  // namespace basket
