/*
 * Words a wait for a printer's failure reason; fractions of a second are dropped, so 1500 ms reads
 * "1 second".
 */
#include "printer/printer_channel.h"

namespace basket {

std::string SecondsOf(std::chrono::milliseconds duration) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration).count();
  return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

std::string NoAnswerFor(std::chrono::milliseconds patience) { return "No answer for " + SecondsOf(patience); }

}  // namespace basket
