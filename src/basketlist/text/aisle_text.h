#pragma once
// An aisle written as text, in a CSV cell or on the command line.

#include <cstdint>
#include <string>
#include <string_view>

namespace basket::basketlist {

enum class DecimalMark {
  kPoint,           // "3.0"
  kPointOrComma,    // "3.0" or "3,0", where commas do not separate the cells
};

struct AisleReading {
  std::int16_t aisle = 0;
  std::string refusal;  // why the text is no aisle, for a message; empty when it is one
};

// A whole number from -32768 to 32767 in the program's integer syntax
// (an optional sign, then decimal digits or "$" and hexadecimal digits),
// blanks around it allowed; a decimal number whose fraction is all zeros
// ("3.0", "-2.00") is its whole part, as a spreadsheet writes a whole number
// in a cell formatted for decimals.
[[nodiscard]] AisleReading ReadAisle(std::string_view text, DecimalMark mark);

}  // namespace basket::basketlist
