#pragma once
// The words for a file failure that the item library reports as the
// program's run-time error.

#include <string>

#include "base/runtime_error.h"

namespace basket::basketlist {

// The system's reason where the failure carries one (a save does), else
// words for the code, and the code: "Permission denied (run-time error 5)".
[[nodiscard]] std::string FileErrorReason(const RuntimeError& error);

}  // namespace basket::basketlist
