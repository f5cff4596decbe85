#pragma once
// A reader of a data file's raw bytes of its own, line by line, that tells
// where the program's reader would read something other than the user meant:
// a line end other than CR LF, a count that does not match the item lines, a
// name field that is not 15 characters (which puts the reading out of step),
// an aisle that is no number or outside 16 bits, items of aisle 0, names
// given twice, more items than the lists hold, and text after a Ctrl-Z. It
// changes nothing about how the program reads.

#include <string>
#include <string_view>
#include <vector>

namespace basket::basketlist {

struct Finding {
  int line = 0;
  std::string message;  // UTF-8
  // Whether the program reads other items than the lines hold: lines it
  // never reads or skips, a reading out of step, empty items after the
  // last line, an aisle it reduces to 16 bits, or a file it does not load.
  // Line ends, aisles of 0 and names given twice leave the items as written.
  bool changesItems = true;

  friend bool operator==(const Finding&, const Finding&) = default;
};

struct CheckedFile {
  std::vector<Finding> findings;  // by line
  int itemLines = 0;              // the lines after line 2, less empty lines at the end
};

[[nodiscard]] CheckedFile CheckDataFile(std::string_view bytes);

}  // namespace basket::basketlist
