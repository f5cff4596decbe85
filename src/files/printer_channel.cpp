/*
 * Words a wait in whole seconds for no-answer messages.
 */
#include "files/printer_channel.h"

namespace basket {

std::string SecondsOf(std::chrono::milliseconds duration) {
  // The cast truncates: 2500 ms gives "2 seconds".
  return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(duration).count()) + " seconds";
}

std::string NoAnswerFor(std::chrono::milliseconds patience) { return "No answer for " + SecondsOf(patience); }

}  // namespace basket
