/*
 * Works out the moment and the date a page carries, and writes that date in two forms. PageTimeNow
 * reads the environment and the clock and hands both to PageTimeFor, which picks one of them.
 */
#include "basketlist/listings/page_time.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "basketlist/text/command_failure.h"

namespace basket::basketlist {

namespace {

constexpr char kSourceDateEpoch[] = "SOURCE_DATE_EPOCH";
// The last second in UTC whose year has four digits.
constexpr std::int64_t kLastSecondOf9999 = 253402300799;

constexpr std::array<std::string_view, 12> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                                                      "July",    "August",   "September", "October", "November", "December"};

std::int64_t SecondsOf(std::string_view value) {
  std::int64_t seconds = -1;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
  // from_chars stops at the first character that is no digit, so "12a" leaves the end short and is
  // refused; "-5" parses and fails the sign test.
  if (value.empty() || error != std::errc() || end != value.data() + value.size() || seconds < 0 ||
      seconds > kLastSecondOf9999) {
    throw CommandFailure(kSourceDateEpoch,
                         "not a whole number of seconds since 1970 (\"" + std::string(value.substr(0, 40)) + "\")");
  }
  return seconds;
}

PageTime FromCalendar(std::int64_t seconds, const std::tm& calendar) {
  // tm counts years from 1900 and months from 0: 125 and 2 become 2025 and 3.
  return {seconds, calendar.tm_year + 1900, calendar.tm_mon + 1, calendar.tm_mday};
}

}  // namespace

PageTime PageTimeFor(std::optional<std::string_view> sourceDateEpoch, std::time_t now) {
  std::tm calendar{};
  if (sourceDateEpoch) {
    const std::int64_t seconds = SecondsOf(*sourceDateEpoch);
    const auto time = static_cast<std::time_t>(seconds);
    gmtime_r(&time, &calendar);
    return FromCalendar(seconds, calendar);
  }
  localtime_r(&now, &calendar);
  // The seconds do not depend on the time zone but the date does, so near midnight it can differ
  // from the UTC date.
  return FromCalendar(now, calendar);
}

PageTime PageTimeNow() {
  // Set but empty is taken as not set, as most tools that read it take it.
  const char* epoch = std::getenv(kSourceDateEpoch);
  const bool given = epoch != nullptr && *epoch != '\0';
  return PageTimeFor(given ? std::optional<std::string_view>(epoch) : std::nullopt, std::time(nullptr));
}

std::string LongDate(const PageTime& time) {
  // The month must be 1 to 12; at() throws for others.
  return std::to_string(time.day) + " " + std::string(kMonths.at(static_cast<std::size_t>(time.month - 1))) + " " +
         std::to_string(time.year);
}

std::string IsoDate(const PageTime& time) {
  std::array<char, 16> text{};
  std::snprintf(text.data(), text.size(), "%04d-%02d-%02d", time.year, time.month, time.day);
  return text.data();
}

}  // namespace basket::basketlist
