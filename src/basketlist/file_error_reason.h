#pragma once
// The words for a file failure that the item library reports as the
// program's run-time error.

#include <optional>
#include <string>
#include <string_view>

#include "base/runtime_error.h"
#include "files/safe_replace.h"

namespace basket::basketlist {

// "access denied (run-time error 5)"
[[nodiscard]] std::string FileErrorReason(const RuntimeError& error);

// The same for a save, which also says when it would not follow a link.
[[nodiscard]] std::string SaveFailureReason(const ReplaceError& error);

// The words for a link a load or a save does not follow (entry_walk.h), or
// none for any other reason.
[[nodiscard]] std::optional<std::string> LinkRefusalWords(std::string_view reason);

}  // namespace basket::basketlist
