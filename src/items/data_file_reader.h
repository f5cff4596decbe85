#pragma once
// The reading rules of a data file, as a cursor over its bytes. Everything is
// bounded by the data: the end of the bytes or the first Ctrl-Z, whichever
// comes first, and nothing at or after that end is ever looked at.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/integer_syntax.h"
#include "items/item_rec.h"

namespace basket {

class DataFileReader {
 public:
  explicit DataFileReader(std::string_view bytes);

  // Takes characters as they are, blanks included, and stops after
  // NameLength characters, before a CR or an LF, or at the end of the data.
  // The line end stays for the next read.
  [[nodiscard]] ItemName ReadName();

  // Skips bytes 0x00 to 0x20, then takes the run of bytes above 0x20 that
  // follows; the byte ending the run stays. No run at all (the data ended
  // first) is 0. A run that is not an integer throws RuntimeError 106. The
  // value keeps its low 16 bits.
  [[nodiscard]] std::int16_t ReadNumber();

  // The same, for the item count: its value as written, not reduced to 16
  // bits, so that a count like 65537 is not taken for 1.
  [[nodiscard]] std::int32_t ReadCount();

  // Consumes everything up to and including the next line end: CR LF, a CR
  // alone or an LF alone.
  void SkipLine();

  [[nodiscard]] bool AtEnd() const { return position_ == data_.size(); }

 private:
  [[nodiscard]] char Peek() const { return data_[position_]; }
  [[nodiscard]] ParsedInteger ReadWord();

  std::string_view data_;
  std::size_t position_ = 0;
};

// Where a bad number in a data file is reported.
inline constexpr std::string_view kLoadLocation = "LoadDataFile";

}  // namespace basket
