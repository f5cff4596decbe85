#pragma once
// A new item name from outside (a CSV cell, a command line) as the code-page
// name a data file holds.

#include <string>
#include <string_view>

namespace basket::basketlist {

struct ItemNameReading {
  std::string codePage;  // the name, when it can be one
  std::string refusal;   // why it cannot, for a message; empty when it can
};

// The text's characters in the code page. Refused: an empty name, a
// character the code page lacks, and one whose code the data file reader
// takes as a line end or the end of the data (the name would not read back
// as it was written). The length is the caller's to judge.
[[nodiscard]] ItemNameReading ReadItemName(std::u32string_view text);

}  // namespace basket::basketlist
