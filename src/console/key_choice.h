#pragma once
// Single-key choices: read without echo, letters folded to upper case, and
// every key that is not offered ignored. Menu keys keep what was typed ahead;
// the answer to a question that could lose the user's work never comes from
// a key typed before the question appeared.

#include <functional>
#include <string_view>

#include "base/letter_case.h"
#include "console/console.h"

namespace basket {

// Reads keys until one of the offered characters (given in upper case) comes.
// An extended key (a 0 and its scan code) is one key that is not offered,
// whatever character its scan code happens to be: PgDn (0x51) is no 'Q'.
// After each key that is not offered, whenIgnored runs, if given.
[[nodiscard]] char ReadKeyAmong(Console& console, std::string_view offered,
                                const std::function<void()>& whenIgnored = {});

// The answer to a question that replaces a file, merges, or drops typed work:
// the question, written before the call, is shown, every key typed ahead is
// dropped, and then keys are read as ReadKeyAmong reads them. Every such
// question reads its answer here (AskYesOrNo does): "Replace it?", the retry
// questions after a failed save, STORE IN USE and what follows it, the
// choices of a store changed meanwhile and of a list past its capacity. Menu
// keys and typed lines keep type-ahead and use ReadKeyAmong and ReadLine.
[[nodiscard]] char ReadAnswerAmong(Console& console, std::string_view offered);

}  // namespace basket
