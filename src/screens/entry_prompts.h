#pragma once
// The prompts the entry screens share. Writing a prompt and reading its answer
// are separate steps, because some screens write a prompt and then show a value
// after it instead of reading one. Every prompt is written in white and leaves
// the colour yellow, so the user's typing (or the value shown) comes out yellow.

#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"

namespace basket {

inline constexpr std::string_view kItemPrompt = "        ITEM  : ";
inline constexpr std::string_view kAislePrompt = "        AISLE : ";

// The prompt in white; the colour is yellow afterwards.
void WritePrompt(Console& console, std::string_view prompt);

// A typed name of at most 15 characters; the colour is white again afterwards.
[[nodiscard]] std::string ReadName(Console& console);

// A typed aisle. A word that is not a number is taken off the screen and typed
// again, so nothing entered before is lost.
[[nodiscard]] std::int16_t ReadAisleNumber(Console& console);

// "        ITEM  : " and a typed name.
[[nodiscard]] std::string ReadItemName(Console& console);

// "        AISLE : " and a typed aisle.
[[nodiscard]] std::int16_t ReadAisle(Console& console);

}  // namespace basket
