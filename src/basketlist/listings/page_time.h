#pragma once
// When a page was made: the moment its ticks are told apart by, and the date
// its title shows.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace basket::basketlist {

struct PageTime {
  std::int64_t seconds = 0;  // since 1970-01-01 00:00 UTC
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;
};

// Now, with the date in the local time zone; or, where SOURCE_DATE_EPOCH is
// set and not empty (as builds that must come out the same byte for byte set
// it), its seconds with their date in UTC. A value that is not a whole number
// of seconds from 0 to the end of the year 9999 throws CommandFailure.
[[nodiscard]] PageTime PageTimeNow();

// The same choice with its two inputs given.
[[nodiscard]] PageTime PageTimeFor(std::optional<std::string_view> sourceDateEpoch, std::time_t now);

// "14 March 2025".
[[nodiscard]] std::string LongDate(const PageTime& time);

// "2025-03-14".
[[nodiscard]] std::string IsoDate(const PageTime& time);

}  // namespace basket::basketlist
