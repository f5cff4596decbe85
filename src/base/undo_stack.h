#pragma once
// Steps that put something back as it was, undone latest first. Each setup step
// pushes its own undo as soon as it has succeeded, so a failure half-way and
// every normal or abnormal exit give back exactly what was taken. Unwinding
// again has nothing left to do.

#include <functional>
#include <utility>
#include <vector>

namespace basket {

class UndoStack {
 public:
  UndoStack() = default;
  UndoStack(const UndoStack&) = delete;
  UndoStack& operator=(const UndoStack&) = delete;
  ~UndoStack() { Unwind(); }

  // An undo step must not throw: it runs on the way out of failures.
  void Push(std::function<void()> undo) { steps_.push_back(std::move(undo)); }

  void Unwind() {
    while (!steps_.empty()) {
      const std::function<void()> step = std::move(steps_.back());
      steps_.pop_back();
      step();
    }
  }

  [[nodiscard]] bool Empty() const { return steps_.empty(); }

 private:
  std::vector<std::function<void()>> steps_;
};

}  // namespace basket
