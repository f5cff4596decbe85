#include "printer/print_command.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>

#include "printer/print_command_process.h"

namespace basket {

namespace {

PrinterFault CommandFault(std::string reason) { return PrinterFault{kPrinterWriteFault, std::move(reason), false}; }

std::string SignalName(int signal) {
  const char* abbreviation = sigabbrev_np(signal);
  return abbreviation != nullptr ? "SIG" + std::string(abbreviation) : "signal " + std::to_string(signal);
}

// The command's own words when it left any, else how it ended.
std::string ReasonForEnd(const PrintCommandProcess& command, const CommandEnd& end) {
  std::string reason = command.FirstErrorLine();
  if (!reason.empty()) return reason;
  if (end.signal != 0) return "Ended by " + SignalName(end.signal);
  return "Exit status " + std::to_string(end.exitCode);
}

}  // namespace

bool PrintCommand::Print(const Printout& printout, PrinterFault& fault) {
  if (printout.Empty()) return true;  // nothing to print starts no command
  const std::string text = printout.SpoolerText();
  std::optional<PrintCommandProcess> command;
  try {
    command.emplace(command_, shell_);
  } catch (const std::system_error& error) {
    fault = CommandFault("Cannot start the print command: " + std::string(std::strerror(error.code().value())));
    return false;
  }
  // From here on, every way out but a good end kills the command's process
  // group as the process goes.
  const int fed = command->Feed(text, limits_.longestSilence);
  if (fed != 0) {
    fault = CommandFault(fed == ETIMEDOUT ? NoAnswerFor(limits_.longestSilence) : std::strerror(fed));
    return false;
  }
  command->CloseInput();
  std::optional<CommandEnd> end;
  try {
    end = command->WaitForExit(limits_.longestExit);
  } catch (const std::system_error& error) {
    fault = CommandFault(std::strerror(error.code().value()));
    return false;
  }
  if (!end) {
    fault = CommandFault("Still running " + SecondsOf(limits_.longestExit) + " after the printout");
    return false;
  }
  if (!end->Succeeded()) {
    fault = CommandFault(ReasonForEnd(*command, *end));
    return false;
  }
  command->Reap();
  return true;
}

}  // namespace basket
