#pragma once
// A question the user answers with Y or N, written where the cursor stands.

#include <string_view>

#include "console/console.h"

namespace basket {

// Writes the question in white and " [Y/N]" after it with Y and N in yellow,
// without a line end, and reads keys (without echo) until Y or N, in either
// case. True for Y. For questions that replace, merge or drop the user's
// work: keys typed before the question appeared are dropped (ReadAnswerAmong).
[[nodiscard]] bool AskYesOrNo(Console& console, std::string_view question);

}  // namespace basket
