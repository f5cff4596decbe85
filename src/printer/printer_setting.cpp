/*
 * Builds the printer setting from the environment and turns a setting into the channel that
 * printouts go through. A blank print command leaves the setting without one, which selects the
 * printer file, while a malformed timeout throws, so no half-read setting is returned.
 */
#include "printer/printer_setting.h"

#include <charconv>
#include <stdexcept>
#include <system_error>

#include "printer/print_command.h"
#include "printer/printer.h"

namespace basket {

namespace {

// A day: longer than any printer is worth waiting for, and far from overflow.
constexpr long kLongestTimeout = 86400;

std::chrono::milliseconds TimeoutFrom(std::string_view text) {
  long seconds = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // The end check refuses trailing text: "30s" parses as 30 but stops at the "s". Empty text fails
  // in from_chars, and "-5" parses but falls below 0. "0" is accepted.
  if (error != std::errc() || end != text.data() + text.size() || seconds < 0 || seconds > kLongestTimeout) {
    throw std::invalid_argument(std::string(kPrinterTimeoutVariable) + " is not a number of seconds from 0 to " +
                                std::to_string(kLongestTimeout) + ": '" + std::string(text) + "'");
  }
  return std::chrono::seconds(seconds);
}

}  // namespace

bool NamesACommand(std::string_view command) {
  return command.find_first_not_of(" \t\n\r\v\f") != std::string_view::npos;
}

PrinterSetting PrinterSettingFromEnvironment(const EnvironmentLookUp& lookUp) {
  PrinterSetting setting;
  const std::string commandVariable(kPrintCommandVariable);
  if (const char* command = lookUp(commandVariable.c_str()); command != nullptr && NamesACommand(command)) {
    setting.command = command;
  }
  // The look-up takes a C string, and a string_view does not promise the closing null that
  // std::string adds.
  const std::string timeoutVariable(kPrinterTimeoutVariable);
  if (const char* timeout = lookUp(timeoutVariable.c_str()); timeout != nullptr) {
    setting.patience = TimeoutFrom(timeout);
  }
  return setting;
}

std::unique_ptr<PrinterChannel> OpenPrinterChannel(const PrinterSetting& setting, FileSystem& files,
                                                   const std::filesystem::path& folder) {
  if (setting.command) {
    // The one patience fills both of the command's limits.
    return std::make_unique<PrintCommand>(*setting.command, PrintCommandLimits{setting.patience, setting.patience});
  }
  return std::make_unique<Printer>(files, folder / Printer::kDeviceName, setting.patience);
}

}  // namespace basket
