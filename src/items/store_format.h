#pragma once
// A store's data file, as every reader and writer of it knows it:
//
//   line 1    the item count in decimal
//   line 2    a single blank (read as anything, and skipped)
//   line 3..  an item a line: its name padded with blanks to NameLength
//             characters, directly followed by its aisle in decimal
//
// Each line ends in CR LF, and nothing follows the last item. A reader takes
// CR LF, a CR alone and an LF alone as a line end, and stops at the first
// end-of-data byte where a file holds one: nothing at or after it is read.

#include <cstddef>
#include <string_view>

#include "files/locked_file.h"  // kLargestStoreFile

namespace basket {

// The width of the name field, and the length PadName pads to.
inline constexpr int NameLength = 15;
// The capacity of each item list: a file whose count is above it is not loaded.
inline constexpr int MaxItems = 300;
// A full store is about 6.6 KB; a file this much larger is no store's, and is
// not even read.
inline constexpr std::size_t kLargestDataFile = kLargestStoreFile;

// Ctrl-Z, which ended a file on the systems the format comes from.
inline constexpr char kEndOfData = '\x1A';

// The lines, numbered from 1 as an editor numbers them.
inline constexpr int kCountLine = 1;
inline constexpr int kBlankLine = 2;
inline constexpr int kFirstItemLine = 3;
// What the writer puts on the blank line.
inline constexpr std::string_view kBlankLineText = " ";

}  // namespace basket
