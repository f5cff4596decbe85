#pragma once
// The words for a file failure that the item library reports as the
// program's run-time error.

#include <string>

#include "base/runtime_error.h"

namespace basket::basketlist {

// "access denied (run-time error 5)"
[[nodiscard]] std::string FileErrorReason(const RuntimeError& error);

}  // namespace basket::basketlist
