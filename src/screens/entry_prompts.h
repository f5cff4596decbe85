#pragma once
// The prompts every entry screen shares: an item's name and its aisle, the
// prompt in white and the user's typing in yellow.

#include <cstdint>
#include <string>

#include "console/console.h"
#include "items/item_rec.h"

namespace basket {

// "        ITEM  : " and a typed name of at most 15 characters; the colour is
// white again afterwards.
[[nodiscard]] std::string ReadItemName(Console& console);

// "        AISLE : " and a typed aisle. A word that is not a number is taken
// off the screen and typed again, so nothing entered before is lost.
[[nodiscard]] std::int16_t ReadAisle(Console& console);

}  // namespace basket
